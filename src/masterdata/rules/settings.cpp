#include "masterdata/rules/settings.h"

#include "framework/data/logs.h"
#include "framework/values/paths.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"

#include <QRegularExpression>

namespace obrix::masterdata {

namespace {

/// Makes sure of one form's row. Sizes that the user has set stay.
void st_forms1(Table<StForms>& sizes, const QString& name, const QString& description)
{
    const auto row = sizes.where(StForms::Nazev == name);
    if (!row.exists())
        sizes.append({.nazev = name, .sirka = 100, .vyska = 100, .pismo = 9, .txvyska = 23});
    row.edit([&](StForms& size) { size.popis = description; });
}

} // namespace

void checkSettingsChange(Books& books, const Dod& stored, const Dod& changed)
{
    const auto accounts = [](const Dod& company) {
        return QList{company.ducz,      company.dexpp,   company.ucetkr_n, company.ucetkr_v, company.platby_zp,
                     company.platby_zv, company.duzapoc, company.aho_uct,  company.ahos_uct};
    };
    refuseNewUnknownAccounts(books, accounts(stored), accounts(changed));
    // The centres that postings take from the settings, as the centre boxes take only a centre of the list.
    const auto centres = [](const Dod& company) {
        return QList{company.dstz,    company.strkr_n,  company.strkr_v, company.dszapoc,
                     company.aho_str, company.ahos_str, company.drez};
    };
    refuseNewUnknownCentres(books, centres(stored), centres(changed));
    // Every range of the year runs from its first month to its last. The end that this change leaves alone is taken as
    // stored now, since another station may have moved it since the form read the record.
    const bool startChanged = changed.dobdu1 != stored.dobdu1, endChanged = changed.dobdu2 != stored.dobdu2;
    if (!startChanged && !endChanged)
        return;
    const Dod now = books.dod.row();
    const Period start = startChanged ? changed.dobdu1 : now.dobdu1, end = endChanged ? changed.dobdu2 : now.dobdu2;
    if (!start.isEmpty() && !end.isEmpty() && start > end)
        throw Refusal("Hospodářský rok nemůže začínat až po svém konci.");
}

void ensureSettingsRecords(Books& books)
{
    books.transaction([&] {
        if (!books.dod.all().exists())
            books.dod.append({});
        if (!books.dodn.all().exists())
            books.dodn.append({});
    });
}

Table<StForms> formSizes(Books& books)
{
    auto sizes = books.zq.use<StForms>("ST_FORMS");
    if (!sizes.exists())
        books.station.store.create(books.station.startFolder, sizes.name(), StForms::structure().fields());
    sizes.transaction([&] {
        st_forms1(sizes, "AVPOKLW", "Zadání pokladny");
        st_forms1(sizes, "AVFAKTW", "Zadání faktury");
        st_forms1(sizes, "AVBANKW", "Zadání bank. výpisu");
    });
    return sizes;
}

void noteSettingsEdited(Books& books)
{
    // A record of a layout from before the switch leaves logging as it was.
    const bool keepsEvents = books.dod.hasField(u"AKCE") ? books.dod.row().akce != 0 : books.station.ukladat_akce;
    uloz_akci(books, "NASTAVENÍ", keepsEvents ? "Informace o firmě" : "Ukládání událostí zrušeno");
    books.station.ukladat_akce = keepsEvents;
}

QString companyFolderIn(const Station& station, const QString& shared)
{
    // Named from the start folder where it lies inside it, as it lies on the disk: every station names it alike,
    // whichever drive it mounts the shared folder on and however it spells the company's folder.
    QString company = relativePath(station.startFolder, station.qccis);
    company.replace(QRegularExpression(R"([/\\:]+)"), "_");
    company.remove(QRegularExpression("^[._]+"));
    return resolvePath(station.path(shared), company.isEmpty() ? QString("_") : company);
}

} // namespace obrix::masterdata

#include "framework/data/company_settings.h"

#include "framework/data/books.h"

namespace obrix::inline data {

namespace {

void alignPeriods(Dod& dod)
{
    dod.dobd = std::min({dod.dobdp, dod.dobdb, dod.dobdo, dod.dobdd});
    if (dod.dobdu1.isEmpty()) {
        dod.dobdu1 = Period(2012, 1);
        dod.dobdu2 = Period(2012, 12);
    }
    dod.dobdp_por = std::max(dod.dobdp_por, dod.dobdp);
    dod.dobdb_por = std::max(dod.dobdb_por, dod.dobdb);
    if (dod.dobds1.isEmpty()) {
        dod.dobds1 = dod.dobdu1.plusYears(-1);
        dod.dobds2 = dod.dobdu2.plusYears(-1);
    }
}

void setAnalyticDigits(Station& station, int digits)
{
    station.cfpau = digits >= 1 && digits <= 5 ? digits : 2;
    station.cfksu = 1;
    for (int digit = 0; digit < station.cfpau; ++digit)
        station.cfksu *= 10;
    station.cfktr = 100 * station.cfksu;
    station.cfpic = QString(station.cfpau + 3, '9');
}

template <class Row>
void editOrAppend(Table<Row>& settings, const std::type_identity_t<std::function<void(Row&)>>& change)
{
    settings.edit(settings.all().exists() ? settings.row() : settings.append({}), change);
}

} // namespace

void writeFirstSettings(Books& books, const QString& name)
{
    books.transaction([&] {
        editOrAppend(books.dod, [&](Dod& dod) {
            dod.dna1 = name;
            dod.dobdp = dod.dobdb = dod.dobdo = dod.dobdd = dod.dobdu = dod.dobd = obdobi(books.station.datum);
            dod.dplfa = "N";
            dod.dsafm = dod.diafm = dod.ddph = dod.dtpd = true;
            dod.dsd1 = 10;
            dod.dsd2 = 20;
            dod.dsd3 = 9;
            dod.dsd4 = 19;
            dod.ducz = 56800;
            dod.dcaza = 1;
            dod.dcazr = 10;
            dod.dexpp = 39400;
            dod.dpau = 2;
        });
        editOrAppend(books.dodf, [](Dodf& dodf) {
            dodf.dspl = 10;
            dodf.ddrf = dodf.ddrp = "OF";
            dodf.dddf = "B6";
            dodf.dddp = "B0";
        });
    });
}

void loadCompanySettings(Books& books)
{
    const Dod stored = books.dod.row();
    if (stored.recno == 0)
        return;
    Dod dod = stored;
    alignPeriods(dod);
    if (dod != stored)
        books.dod.edit(stored, alignPeriods);

    Station& station = books.station;
    station.qqnazevfm = dod.dna1;
    station.cfstr = dod.dstr;
    station.cfzak = dod.dzak;
    station.cfdph = dod.ddph;
    station.cfsd1 = dod.dsd1;
    station.cfsd2 = dod.dsd2;
    if (books.dod.hasField(u"DSD3"))
        station.cfsd3 = dod.dsd3;
    if (books.dod.hasField(u"DSD4"))
        station.cfsd4 = dod.dsd4;
    if (books.dod.hasField(u"AKCE"))
        station.ukladat_akce = dod.akce != 0;
    setAnalyticDigits(station, dod.dpau);
    station.urok1 = dod.dobdu1;
    station.urok2 = dod.dobdu2;
    station.urokp = Period(dod.dobdu1.year(), 0);
}

} // namespace obrix::inline data

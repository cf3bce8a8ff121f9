#include "posting/rules/other_year.h"

#include "masterdata/rules/previous_years.h"

namespace obrix::posting {

bool holdsCompany(Station& station, const QString& folder)
{
    return !folder.trimmed().isEmpty() && station.store.exists(station.path(folder.trimmed()), "DOD");
}

std::unique_ptr<Books> openLedgerOfYear(Zq& zq, const QString& folder)
{
    if (masterdata::isThisYearsFolder(zq.station, folder))
        throw Error("Složka " + zq.station.path(folder.trimmed()) + " obsahuje data tohoto roku, a ne jiného.");
    auto year = std::make_unique<Books>(zq, folder.trimmed(), Access::ReadOnly);
    year->open(year->kniha, year->hlaknif);
    for (const QStringView field : {u"OBDOBI", u"UCET", u"MD", u"DAL"})
        if (!year->kniha.hasField(field) || !year->hlaknif.hasField(field))
            throw Error("Tabulky KNIHA a HLAKNIF ve složce " + year->folder + " nemají pole " + field.toString() + ".");
    return year;
}

} // namespace obrix::posting

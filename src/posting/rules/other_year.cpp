#include "posting/rules/other_year.h"

#include "masterdata/rules/previous_years.h"

namespace obrix::posting {

bool holdsCompany(Station& station, const QString& folder)
{
    return !folder.trimmed().isEmpty() && station.store.exists(station.path(folder.trimmed()), "DOD");
}

std::unique_ptr<Books> openLedgerOfYear(Books& books, const QString& folder)
{
    const Station& station = books.station;
    if (masterdata::isThisYearsFolder(station, folder))
        throw Error("Složka " + station.path(folder.trimmed()) + " obsahuje data tohoto roku, a ne jiného.");
    auto year = std::make_unique<Books>(books.zq, folder.trimmed(), Access::ReadOnly);
    year->open(year->kniha, year->hlaknif);
    for (const QStringView field : {u"OBDOBI", u"UCET", u"MD", u"DAL"})
        if (!year->kniha.hasField(field) || !year->hlaknif.hasField(field))
            throw Error("Tabulky KNIHA a HLAKNIF ve složce " + year->folder + " nemají pole " + field.toString() + ".");
    masterdata::requireSameFirm(books, *year);
    return year;
}

std::unique_ptr<Books> openLedgerOfLastYear(Books& books)
{
    auto year = openLedgerOfYear(books, books.dod.row().dcknihas);
    masterdata::requireLastYear(books, *year);
    return year;
}

} // namespace obrix::posting

#include "posting/rules/other_year.h"

#include "masterdata/rules/previous_years.h"

#include <QFileInfo>

namespace obrix::posting {

bool holdsCompany(Station& station, const QString& folder)
{
    return !folder.trimmed().isEmpty() && station.store.exists(station.path(folder.trimmed()), "DOD");
}

std::unique_ptr<Books> openLastYear(Books& books)
{
    if (!books.dod.exists())
        return nullptr;
    const auto folder = masterdata::lastYearFolder(books);
    if (!folder || !holdsCompany(books.station, *folder) || masterdata::isThisYearsFolder(books.station, *folder))
        return nullptr;
    auto lastYear = std::make_unique<Books>(books.zq, folder->trimmed(), Access::ReadOnly);
    if (QFileInfo(lastYear->folder).canonicalFilePath() == QFileInfo(books.folder).canonicalFilePath())
        return nullptr;
    return lastYear;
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

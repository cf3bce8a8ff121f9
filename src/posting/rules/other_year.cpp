#include "posting/rules/other_year.h"

#include "framework/values/errors.h"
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
    // Only a look: last year's books that cannot be read, damaged or held by another station, leave every import of
    // this year as it was without them.
    try {
        if (!folder || !holdsCompany(books.station, *folder) || masterdata::isThisYearsFolder(books.station, *folder))
            return nullptr;
        auto lastYear = std::make_unique<Books>(books.zq, folder->trimmed(), Access::ReadOnly);
        if (QFileInfo(lastYear->folder).canonicalFilePath() == QFileInfo(books.folder).canonicalFilePath())
            return nullptr;
        // Another firm's books took nothing of this firm's files.
        masterdata::requireSameFirm(books, *lastYear);
        return lastYear;
    } catch (const Refusal&) {
        return nullptr;
    } catch (const FileError&) {
        return nullptr;
    }
}

namespace {

/// Runs a check of the other year's books, whose refusal tells of a folder that is not that year's, as one that leads
/// back here does.
void requireOf(Books& books, const Books& year, void (*check)(Books&, const Books&))
{
    try {
        check(books, year);
    } catch (const Refusal& notThatYear) {
        throw Error(notThatYear.text());
    }
}

} // namespace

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
    requireOf(books, *year, masterdata::requireSameFirm);
    return year;
}

std::unique_ptr<Books> openLedgerOfLastYear(Books& books)
{
    auto year = openLedgerOfYear(books, books.dod.row().dcknihas);
    requireOf(books, *year, masterdata::requireLastYear);
    return year;
}

} // namespace obrix::posting

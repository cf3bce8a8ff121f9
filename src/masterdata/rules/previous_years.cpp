/*
 * Turns the memo of earlier years into a list and back, picks the form in which a year's folder is
 * stored, and guards the use of another year's books. Reading and writing the memo share the same
 * column widths, which also limit the path that previousYearFolder accepts. The two require
 * functions return silently or throw Refusal, and requireLastYear checks the firm before it
 * compares periods.
 */
#include "masterdata/rules/previous_years.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/text.h"

#include <QDir>
#include <QFileInfo>

namespace obrix::masterdata {
namespace {

constexpr int yearWidth = 4;
constexpr int folderWidth = 40;
constexpr int earliestYear = 1995;

} // namespace

std::vector<PreviousYear> previousYears(const QString& memo)
{
    std::vector<PreviousYear> years;
    // Line feeds are dropped first, so lines ended by CR alone or by CR LF read alike. A piece of
    // five characters or fewer, such as the empty one after the last CR, is passed over.
    // "1997DATA97" gives the year 1997 and the folder "DATA97".
    for (const QString& line : QString(memo).remove(u'\n').split(u'\r'))
        if (line.size() > yearWidth + 1)
            years.push_back(
                {static_cast<int>(leadingNumber(line.left(yearWidth))), rtrim(line.mid(yearWidth, folderWidth))});
    return years;
}

QString previousYearsMemo(std::vector<PreviousYear> years, int fiscalYear)
{
    // The sort is stable, so two folders entered for the same year keep their order.
    std::ranges::stable_sort(years, {}, &PreviousYear::mrok);
    QString memo;
    for (const auto& [year, folder] : years)
        if (year >= earliestYear && year <= fiscalYear)
            memo += padLeft(year, yearWidth) + padRight(folder, folderWidth) + u'\r';
    return memo;
}

QString previousYearFolder(const QString& startFolder, const QString& folder)
{
    // Seen from the start folder, a year of the shared folder is found by every station, wherever it mounts that.
    for (const QString& path : {relativePath(startFolder, folder), folder, QDir(startFolder).relativeFilePath(folder)})
        if (path.size() <= folderWidth)
            return path;
    throw Refusal(QString("Cesta je delší než %1 znaků a nelze ji uložit:\n%2").arg(folderWidth).arg(folder),
                  Refusal::Style::Stop);
}

std::optional<QString> lastYearFolder(Books& books)
{
    QString folder = books.dod.row().dcknihas.trimmed();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool isThisYearsFolder(const Station& station, const QString& folder)
{
    const QString there = station.path(folder.trimmed()), here = station.companyFolder();
    if (QDir::cleanPath(there) == QDir::cleanPath(here))
        return true;
    // canonicalFilePath is empty for a folder that does not exist, so without the emptiness test
    // two missing folders would pass for the same one.
    const QString found = QFileInfo(there).canonicalFilePath();
    return !found.isEmpty() && found == QFileInfo(here).canonicalFilePath();
}

void requireSameFirm(Books& books, const Books& otherYear)
{
    const Dod ours = books.dod.row();
    const auto theirs = otherYear.dod.exists() ? otherYear.dod.all().first() : std::nullopt;
    // A firm whose number was mended or changed since keeps its name.
    const auto sameName = [&] {
        const QString name = ours.dna1.trimmed();
        return !name.isEmpty() && name.compare(theirs->dna1.trimmed(), Qt::CaseInsensitive) == 0;
    };
    // sameName dereferences theirs, so it has to stay behind the test that theirs holds a record.
    if (ours.dico != 0 && theirs && theirs->dico != 0 && theirs->dico != ours.dico && !sameName())
        throw Refusal("Složka " + otherYear.folder + " obsahuje data jiné firmy (IČO " + zeroFilled(theirs->dico, 8) +
                          ").",
                      Refusal::Style::Stop);
}

void requireLastYear(Books& books, const Books& lastYear)
{
    requireSameFirm(books, lastYear);
    const Period first = books.dod.row().dobdu1;
    const auto year = lastYear.dod.exists() ? lastYear.dod.all().first() : std::nullopt;
    // If this year begins in January 1998, the other must end in December 1997; a gap and an
    // overlap are refused alike.
    if (year && !year->dobdu2.isEmpty() && !first.isEmpty() && year->dobdu2.next() != first)
        throw Refusal("Složka minulého roku " + lastYear.folder + " obsahuje období " + year->dobdu1.toString() +
                          " - " + year->dobdu2.toString() + ", která na tento rok nenavazují.",
                      Refusal::Style::Stop);
}

QString thisYearsFolderText(const Station& station, const QString& folder)
{
    return "Cesta k minulému roku vede do dat tohoto roku:\n" + station.path(folder.trimmed());
}

} // namespace obrix::masterdata

/*
 * Writes a company's accounting movements to a DBF file, with three code lists beside it. The
 * journal of the books and the general ledger are merged into one list of items ordered by period,
 * which goes out line by line or summed, as the settings choose. Those settings live in a file of
 * the company's folder, and the target they name is checked before anything is read or written.
 */
#include "admin/rules/ferrox_export.h"

#include "framework/data/drives.h"
#include "framework/formats/dbf.h"
#include "framework/formats/variable_set.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QDir>
#include <QFileInfo>

namespace obrix::admin {

namespace {

QString settingsFile(Books& books)
{
    return resolvePath(books.folder, "exp_ferrox.cfg");
}

// Loading and saving share this one list, so a setting added here is kept both ways. Loading fills
// the fields of `settings` through it, hence the parameter that is not const.
formats::Variables variablesOf(FerroxSettings& settings)
{
    return {{"exs_soubor", settings.exs_soubor}, {"exs_zpusob", settings.exs_zpusob}, {"exs_auto", settings.exs_auto}};
}

/// The code lists written beside the movements.
constexpr const char* codeLists[] = {"SU", "AU", "STR"};

QString documentText(const QString& kind, qint64 number)
{
    return kind + "-" + QString::number(number);
}

/// What book a journal line comes from, and its document there.
std::pair<QString, QString> bookOf(const FerroxJournalLine& line)
{
    // The order of the tests decides: the `d` fields come first, and the `s` fields count only
    // when `dtyp` matches nothing. A line with `dtyp` "FO" and `styp` "FD" is thus an
    // "Odb.faktura", with its number taken from `ddruh` and `dintcis`.
    if (line.dtyp.startsWith(u'P'))
        return {"Pokladna", documentText(line.ddruh, line.dintcis)};
    if (line.dtyp.startsWith(u'B'))
        return {"Banka", documentText(line.ddruh, line.dintcis)};
    if (line.dtyp == "FO")
        return {"Odb.faktura", documentText(line.ddruh, line.dintcis)};
    if (line.dtyp == "FD")
        return {"Dod.faktura", documentText(line.ddruh, line.dintcis)};
    if (line.styp == "FO")
        return {"Odb.faktura", documentText(line.sdruh, line.sintcis)};
    if (line.styp == "FD")
        return {"Dod.faktura", documentText(line.sdruh, line.sintcis)};
    // A line that matches no test is still exported, with both texts empty.
    return {};
}

} // namespace

FerroxSettings FerroxSettings::load(Books& books)
{
    FerroxSettings settings;
    formats::restoreVariables(settingsFile(books), variablesOf(settings));
    return settings;
}

void FerroxSettings::save(Books& books) const
{
    // `variablesOf` needs settings it may change, which a const method cannot give it.
    FerroxSettings copy = *this;
    formats::saveVariables(settingsFile(books), variablesOf(copy));
}

std::vector<FerroxItem> ferroxItems(Books& books)
{
    // Within a period the journal of the books comes first, then the general ledger, each in its table order.
    std::vector<FerroxItem> items;
    // Serves both line types, so each must have the fields read here under the same names.
    const auto add = [&](const auto& line, const QString& popis, const QString& doklad) {
        items.push_back({.obdobi = line.obdobi.number(),
                         .popis = popis,
                         .doklad = doklad,
                         .ucet = line.ucet,
                         .str = line.str,
                         .md = line.md,
                         .dal = line.dal,
                         .pozn = line.pozn});
    };
    // Only the fields that the export needs are read, by their names.
    Table<FerroxJournalLine>(books.hlaknif).all().forEach([&](const FerroxJournalLine& line) {
        const auto [popis, doklad] = bookOf(line);
        add(line, popis, doklad);
    });
    Table<FerroxLedgerLine>(books.kniha).all().forEach([&](const FerroxLedgerLine& line) {
        // Document number 0 marks an opening balance; its text still ends in "-0".
        add(line, line.doklad == 0 ? "Poč.stav" : "Int.doklad", documentText(line.ddruh, line.doklad));
    });
    // The sort must be stable to keep the order within a period. Journal lines of periods 3 and 4
    // followed by a ledger line of period 3 come out as journal 3, ledger 3, journal 4.
    std::ranges::stable_sort(items, {}, &FerroxItem::obdobi);
    return items;
}

std::vector<FerroxSum> ferroxSums(const std::vector<FerroxItem>& items)
{
    // The map's key gives one row for each period, account and `str`, and also the order of the
    // rows. Two items with the same key, one with `md` 100 and the other with `dal` 40, become a
    // single row of 100 and 40.
    std::map<std::tuple<int, int, int>, FerroxSum> sums;
    for (const FerroxItem& item : items) {
        FerroxSum& sum = sums[{item.obdobi, item.ucet, item.str}];
        sum.obdobi = item.obdobi;
        sum.ucet = item.ucet;
        sum.str = item.str;
        sum.md += item.md;
        sum.dal += item.dal;
    }
    std::vector<FerroxSum> rows;
    rows.reserve(sums.size());
    for (const auto& [key, sum] : sums)
        rows.push_back(sum);
    return rows;
}

void requireFerroxTarget(Books& books, const QString& target)
{
    // A path of spaces alone counts as not set.
    if (target.trimmed().isEmpty())
        throw Refusal("Nastavte cestu pro export !", Refusal::Style::Stop);
    if (isDataFolder(books.zq, QFileInfo(target).absolutePath()))
        throw Refusal("Nelze kopírovat do tohoto umístění.", Refusal::Style::Stop);
    // The movements would take the place of a code list beside them, or it theirs.
    const QString file = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    for (const char* list : codeLists)
        if (file.compare(QDir::cleanPath(besideTarget(target, list)), Qt::CaseInsensitive) == 0)
            throw Refusal("Soubor exportu nelze pojmenovat " + QFileInfo(target).fileName() +
                              ": tak se jmenuje číselník, který se ukládá vedle něj.",
                          Refusal::Style::Stop);
}

// Stricter than the check that the export itself makes: the company's folder and those inside it
// are refused too.
void requireFerroxChoice(Books& books, const QString& target)
{
    requireFerroxTarget(books, target);
    const QString company = QDir::cleanPath(QDir(books.folder).absolutePath());
    const QString folder = QDir::cleanPath(QFileInfo(target).absolutePath());
    // The slash keeps out mere namesakes: for the company folder `D:/data`, `D:/data/out` is
    // refused here but `D:/data1` is not.
    if (folder.compare(company, Qt::CaseInsensitive) == 0 || folder.startsWith(company + u'/', Qt::CaseInsensitive))
        throw Refusal("Nelze kopírovat do tohoto umístění.", Refusal::Style::Stop);
}

// The file name of `target` plays no part: `D:/out/items.dbf` with "SU" gives `SU.dbf` in
// `D:/out`.
QString besideTarget(const QString& target, const QString& name)
{
    return resolvePath(QFileInfo(target).absolutePath(), name + ".dbf");
}

void qpt_export1(Books& books, const FerroxSettings& settings)
{
    requireFerroxTarget(books, settings.exs_soubor);
    std::vector<FerroxSynthetic> synthetic;
    books.syucty.all().forEach(
        [&](const Syucty& row) { synthetic.push_back({.ucet = row.sucet, .nazev = row.snazev}); });
    std::vector<FerroxAnalytic> analytic;
    books.anucty.all().forEach(
        [&](const Anucty& row) { analytic.push_back({.ucet = row.aucet, .nazev = row.anazev}); });
    std::vector<FerroxCentre> centres;
    books.str.all().forEach([&](const Str& row) { centres.push_back({.cislo = row.scis, .nazev = row.snaz}); });

    // The items take their name after the code lists, so that the other program never finds them beside the code
    // lists of an earlier export. A million items go to the file as they stand, without a table of values in between.
    const std::vector<FerroxItem> items = ferroxItems(books);
    // The two branches open the file with different fields, while the commit below serves both.
    std::optional<formats::DbfWriter> writer;
    // Only 2 asks for sums; every other value exports the single items.
    if (settings.exs_zpusob == 2) {
        writer.emplace(settings.exs_soubor, FerroxSum::structure().fields());
        for (const FerroxSum& sum : ferroxSums(items)) {
            // The values go by position, so their order must be that of the fields in the
            // structure, here and in the other branch.
            const Value values[] = {sum.obdobi, sum.ucet, sum.str, sum.md, sum.dal};
            writer->append(values);
        }
    } else {
        writer.emplace(settings.exs_soubor, FerroxItem::structure().fields());
        for (const FerroxItem& item : items) {
            const Value values[] = {item.obdobi, item.popis, item.doklad, item.ucet,
                                    item.str,    item.md,    item.dal,    item.pozn};
            writer->append(values);
        }
    }
    const Dataset syntheticRows = Dataset::of(std::move(synthetic)), analyticRows = Dataset::of(std::move(analytic)),
                  centreRows = Dataset::of(std::move(centres));
    formats::writeDbfs({{besideTarget(settings.exs_soubor, "SU"), syntheticRows},
                        {besideTarget(settings.exs_soubor, "AU"), analyticRows},
                        {besideTarget(settings.exs_soubor, "STR"), centreRows}});
    // Reached only once the code lists are written; an exception before it leaves the items
    // uncommitted.
    writer->commit();
}

} // namespace obrix::admin

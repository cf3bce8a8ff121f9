/*
 * Gathers the lines of a range of accounts from several fiscal years into one sorted list.
 * historyYears settles which years are read and from which folders; history opens the books of
 * each in turn, and readYear cuts the asked range to the fiscal year those books hold. A set of
 * years already read is carried through the loop, so that no year's lines are added twice. An
 * earlier year that cannot be read becomes a message, and the loop goes on to the next.
 */
#include "books/rules/history.h"

#include "books/rules/item_order.h"
#include "masterdata/rules/previous_years.h"
#include "posting/rules/other_year.h"
#include "posting/rules/turnover.h"

#include <QSet>

namespace obrix::books {

using namespace posting;

namespace {

constexpr int earliestYear = 1991;

/// Adds the lines of one year's books. With `yearsRead`, an earlier year's books whose fiscal year has been read
/// already are passed over: two years of the paths may lead to one folder, whose record tells the year it holds.
void readYear(Books& year, int listedYear, const HistoryConditions& conditions, std::vector<HistoryLine>& lines,
              QSet<int>* yearsRead = nullptr)
{
    const Dod company = year.dod.row();
    // A record without a first period falls back on the calendar year of the list: a listed 2009
    // is read as 200901 to 200912, with the opening 200900.
    const bool bounded = company.dobdu1.number() > 0;
    const Period first = bounded ? company.dobdu1 : Period(listedYear, 1);
    const Period last = bounded ? company.dobdu2 : Period(listedYear, 12);
    const Period opening(first.year(), 0);
    if (yearsRead) {
        if (yearsRead->contains(opening.year()))
            return;
        *yearsRead << opening.year();
    }
    if (conditions.qqobd1 > last || conditions.qqobd2 < first)
        return;
    // The bounds are the overlap of the range and the fiscal year. A range from 201200 therefore
    // starts here at 201201, and the opening balance has to be asked for separately below.
    LedgerSelection selection{.from = std::max(first, conditions.qqobd1),
                              .to = std::min(last, conditions.qqobd2),
                              .closingDocument = false,
                              .document99998 = false,
                              .accounts = {conditions.qqucet1, conditions.qqucet2},
                              .centres = centreRange(conditions.qqstr),
                              .job = conditions.qqzak.trimmed()};
    if (conditions.qqobd1 == opening)
        selection.opening = opening;
    // The year is followed by K for a line of the ledger and F for one of the journal, as in
    // "2012K"; neexp other than zero marks the ledger.
    const QString rok = QString::number(opening.year());
    const bool journalIds = year.hlaknif.hasField(u"DID");
    forEachLedgerItem(year, selection, [&](const LedgerItem& item) {
        const bool ledger = item.neexp != 0;
        lines.push_back({.rok = rok + (ledger ? 'K' : 'F'),
                         .precn = static_cast<int>(item.recn),
                         .obdobi = item.obdobi,
                         .ucet = item.ucet,
                         .str = item.str,
                         .md = item.md,
                         .dal = item.dal,
                         .did = ledger || !journalIds ? QString() : item.did,
                         .ddruh = ledger ? QString() : item.ddruh,
                         .dtyp = item.dtyp,
                         .dintcis = item.dintcis,
                         .pozn = item.pozn});
    });
}

} // namespace

HistoryConditions::HistoryConditions(Books& books) : qqobd2(books.dod.row().dobdu), qqucet2(books.station.cfpic.toInt())
{
    const auto years = masterdata::previousYears(books.dod.row().dcroky);
    qqobd1 = years.empty() ? Period(200101) : Period(years.front().mrok, 0);
}

std::vector<HistoryYear> historyYears(Books& books)
{
    // The year in use counts as listed from the start, so a line of the memo naming it is passed
    // over. A line with a blank folder does not claim its year, and a later line with a folder can
    // still supply it.
    const int current = books.dod.row().dobdu1.year();
    QSet<int> listed{current};
    std::vector<HistoryYear> years;
    for (const auto& [year, folder] : masterdata::previousYears(books.dod.row().dcroky))
        if (year >= earliestYear && !listed.contains(year) && !folder.trimmed().isEmpty()) {
            listed << year;
            years.push_back({year, folder.trimmed()});
        }
    years.push_back({current, {}});
    return years;
}

History history(Books& books, const HistoryConditions& conditions, const std::vector<HistoryYear>& years)
{
    History found;
    // The year in use is read from its own books, whatever copy of them the paths name.
    QSet<int> yearsRead{books.dod.row().dobdu1.year()};
    for (const HistoryYear& year : years) {
        books.station.interaction.notice("Prohledávám rok " + QString::number(year.year) +
                                         " Složka: " + (year.folder.isEmpty() ? books.folder : year.folder) + '/');
        // The set is not handed over here: it already holds the year in use, and readYear would
        // return without reading anything.
        if (year.folder.isEmpty()) {
            readYear(books, year.year, conditions, found.lines);
            continue;
        }
        if (!holdsCompany(books.station, year.folder)) {
            found.problems << "Soubor DOD.DBF ve složce " + year.folder + " nebyl nalezen.";
            continue;
        }
        try {
            const auto other = openLedgerOfYear(books, year.folder);
            readYear(*other, year.year, conditions, found.lines, &yearsRead);
        } catch (const Refusal& refusal) {
            found.problems << refusal.text();
        } catch (const Error& error) {
            found.problems << error.text();
        }
    }
    books.station.interaction.notice("Moment prosím ...");
    // Lines arrive year by year, so this sort is what brings an account's lines from different
    // years together. Within one account and period the document number decides, then the record
    // number.
    sortByDocument(
        found.lines, [](const HistoryLine& line) { return std::pair(line.ucet, line.obdobi); },
        [](const HistoryLine& line) { return std::pair(line.dintcis, line.precn); });
    return found;
}

} // namespace obrix::books

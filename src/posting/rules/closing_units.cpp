/*
 * Builds the list of units that a closing can offer for a book, with flags for what may be closed.
 * Desks and bank accounts come from holdingsOf, invoice types from their own table, and one last
 * loop sets the flags for both.
 */
#include "posting/rules/closing_units.h"

#include "posting/rules/payment.h"

namespace obrix::posting {

bool closesEntryPeriods(const Dod& company, Book book)
{
    return (book == Book::Cash && company.dpokl_por) || (book == Book::Bank && company.dbank_por);
}

std::vector<ClosingUnit> closingUnits(Books& books, Book book, Period month)
{
    std::vector<ClosingUnit> units;
    if (book == Book::Cash || book == Book::Bank) {
        // An entry period behind the open period is raised to it, so `entryPeriod` is never below
        // `period`.
        for (const Holding& holding : holdingsOf(books, book))
            units.push_back({.code = holding.code,
                             .name = holding.name,
                             .account = holding.account,
                             .period = holding.period,
                             .entryPeriod = std::max(holding.period, holding.entryPeriod)});
    } else {
        // A type with no period of its own follows the book's.
        const Period bookPeriod = openPeriodOf(book)(books.dod.row());
        for (const Drufakt& type : books.drufakt.where(Drufakt::Smefa == letterOf(book)).orderBy(Drufakt::Drufa).rows())
            units.push_back({type.drufa, type.nazfa, type.uctfa, type.obdjf.isEmpty() ? bookPeriod : type.obdjf});
    }
    // A closing picks its units by code, so one without a code could not be named.
    std::erase_if(units, [](const ClosingUnit& unit) { return unit.code.isEmpty(); });

    const bool withEntry = closesEntryPeriods(books.dod.row(), book);
    for (ClosingUnit& unit : units) {
        // For the closing of 2012/03, a unit open at 2012/02 qualifies and one already at 2012/04
        // does not.
        unit.mayClose = unit.period <= month;
        // Once entry has moved ahead of the open period, it cannot be closed again until that
        // period catches up.
        unit.mayCloseEntry = withEntry && unit.entryPeriod == unit.period;
    }
    return units;
}

} // namespace obrix::posting

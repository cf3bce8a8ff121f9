#include "posting/rules/register_periods.h"

#include "posting/rules/closing.h"

namespace obrix::posting {

namespace {

/// What the company record says of a book's periods.
struct Settings : BookPeriods {
    Settings(const Dod& company, Book book) : BookPeriods(bookPeriodsOf(company, book)) {}

    Period periodOf(Period stored) const { return perHolding && !stored.isEmpty() ? stored : period; }
};

using Change = std::function<void(Period& accounting, Period& entry)>;

template <class Row>
std::set<Period> changeAll(Table<Row>& units, const Change& change)
{
    std::set<Period> periods;
    units.transaction([&] {
        for (const Row& stored : units.rows()) {
            Row changed = stored;
            const auto holding = changed.holding();
            change(holding.period, holding.entryPeriod);
            periods.insert(holding.period);
            try {
                units.update(stored, changed);
            } catch (const Refusal&) {
                // Its readers fall back on the company's period, and the next run tries again.
            }
        }
    });
    return periods;
}

/// Gives the accounting periods that the units have afterwards.
std::set<Period> changeUnits(Books& books, Book book, const Change& change)
{
    return book == Book::Cash ? changeAll(books.pokl, change) : changeAll(books.uctyb, change);
}

} // namespace

// The company's settings and the units are read and written in one go, so that no station closes a month between.

Period alignUnitPeriods(Books& books, Book book)
{
    return books.transaction([&] {
        const Settings company(books.dod.row(), book);
        const auto periods = changeUnits(books, book, [&](Period& accounting, Period& entry) {
            accounting = company.periodOf(accounting);
            entry = !company.entryAhead  ? accounting
                    : company.perHolding ? std::max(entry, accounting)
                                         : company.entryPeriod;
        });
        return periods.empty() ? Period() : *periods.rbegin();
    });
}

void adoptUnitPeriods(Books& books, Book book)
{
    books.transaction([&] {
        const Settings company(books.dod.row(), book);
        const auto periods =
            changeUnits(books, book, [&](Period& accounting, Period&) { accounting = company.periodOf(accounting); });
        if (!periods.empty() && *periods.begin() != company.period)
            setOpenPeriod(books, book, *periods.begin());
    });
}

} // namespace obrix::posting

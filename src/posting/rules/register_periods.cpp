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

/// The accounting periods that the units have afterwards, and whether any unit was to change.
struct Outcome {
    std::set<Period> periods;
    bool changes = false;
};

template <class Row>
Outcome changeAll(Table<Row>& units, const Change& change, bool write)
{
    Outcome outcome;
    for (const Row& stored : units.rows()) {
        Row changed = stored;
        const auto holding = changed.holding();
        change(holding.period, holding.entryPeriod);
        outcome.periods.insert(holding.period);
        if (changed == stored)
            continue;
        outcome.changes = true;
        if (!write)
            continue;
        try {
            units.update(stored, changed);
        } catch (const Refusal&) {
            // Its readers fall back on the company's period, and the next run tries again.
        }
    }
    return outcome;
}

Outcome changeUnits(Books& books, Book book, const Change& change, bool write)
{
    return book == Book::Cash ? changeAll(books.pokl, change, write) : changeAll(books.uctyb, change, write);
}

/// Looks first without writing, and only when something is to change reads and writes again in one transaction, so
/// that no station closes a month between. A register whose periods are in line opens without waiting for another
/// station's writes.
template <class Run>
Outcome changeOnce(Books& books, const Run& run)
{
    const Outcome looked = run(false);
    return looked.changes ? books.transaction([&] { return run(true); }) : looked;
}

} // namespace

Period alignUnitPeriods(Books& books, Book book)
{
    const Outcome outcome = changeOnce(books, [&](bool write) {
        const Settings company(books.dod.row(), book);
        const Change align = [&](Period& accounting, Period& entry) {
            accounting = company.periodOf(accounting);
            entry = !company.entryAhead  ? accounting
                    : company.perHolding ? std::max(entry, accounting)
                                         : company.entryPeriod;
        };
        return changeUnits(books, book, align, write);
    });
    return outcome.periods.empty() ? Period() : *outcome.periods.rbegin();
}

void adoptUnitPeriods(Books& books, Book book)
{
    changeOnce(books, [&](bool write) {
        const Settings company(books.dod.row(), book);
        Outcome outcome = changeUnits(
            books, book, [&](Period& accounting, Period&) { accounting = company.periodOf(accounting); }, write);
        if (!outcome.periods.empty() && *outcome.periods.begin() != company.period) {
            outcome.changes = true;
            if (write)
                setOpenPeriod(books, book, *outcome.periods.begin());
        }
        return outcome;
    });
}

} // namespace obrix::posting

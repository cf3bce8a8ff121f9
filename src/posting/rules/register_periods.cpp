#include "posting/rules/register_periods.h"

#include "posting/rules/closing.h"

namespace obrix::posting {

namespace {

/// What the company record says of a book's periods.
struct Settings {
    Settings(const Dod& company, Book book)
        : perUnit(book == Book::Cash ? company.dobdjp : company.dobdjb),
          entryAhead(book == Book::Cash ? company.dpokl_por : company.dbank_por), period(openPeriodOf(book)(company)),
          entry(book == Book::Cash ? company.dobdp_por : company.dobdb_por)
    {}

    Period periodOf(Period stored) const { return perUnit && !stored.isEmpty() ? stored : period; }

    bool perUnit, entryAhead;
    Period period, entry;
};

using Change = std::function<void(Period& accounting, Period& entry)>;

template <class Row>
std::set<Period> changeAll(Table<Row>& units, Period Row::*accounting, Period Row::*entry, const Change& change)
{
    std::set<Period> periods;
    for (const Row& stored : units.rows()) {
        Row changed = stored;
        change(changed.*accounting, changed.*entry);
        periods.insert(changed.*accounting);
        try {
            units.update(stored, changed);
        } catch (const Refusal&) {
            // Its readers fall back on the company's period, and the next run tries again.
        }
    }
    return periods;
}

/// Gives the accounting periods that the units have afterwards.
std::set<Period> changeUnits(Books& books, Book book, const Change& change)
{
    return book == Book::Cash ? changeAll(books.pokl, &Pokl::obdjp, &Pokl::obdjp_por, change)
                              : changeAll(books.uctyb, &Uctyb::obdjb, &Uctyb::obdjb_por, change);
}

} // namespace

Period alignUnitPeriods(Books& books, Book book)
{
    const Settings company(books.dod.row(), book);
    const auto periods = changeUnits(books, book, [&](Period& accounting, Period& entry) {
        accounting = company.periodOf(accounting);
        entry = !company.entryAhead ? accounting : company.perUnit ? std::max(entry, accounting) : company.entry;
    });
    return periods.empty() ? Period() : *periods.rbegin();
}

void adoptUnitPeriods(Books& books, Book book)
{
    const Settings company(books.dod.row(), book);
    const auto periods =
        changeUnits(books, book, [&](Period& accounting, Period&) { accounting = company.periodOf(accounting); });
    if (!periods.empty() && *periods.begin() != company.period)
        setOpenPeriod(books, book, *periods.begin());
}

} // namespace obrix::posting

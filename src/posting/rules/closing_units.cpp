#include "posting/rules/closing_units.h"

namespace obrix::posting {

bool closesEntryPeriods(const Dod& company, Book book)
{
    return (book == Book::Cash && company.dpokl_por) || (book == Book::Bank && company.dbank_por);
}

std::vector<ClosingUnit> closingUnits(Books& books, Book book, Period month)
{
    std::vector<ClosingUnit> units;
    if (book == Book::Cash) {
        for (const Pokl& desk : books.pokl.all().orderBy(Pokl::Drupo).rows())
            units.push_back({desk.drupo, desk.nazpo, desk.uctpo, desk.obdjp, std::max(desk.obdjp, desk.obdjp_por)});
    } else if (book == Book::Bank) {
        for (const Uctyb& bank : books.uctyb.all().orderBy(Uctyb::Druuc).rows())
            units.push_back({bank.druuc, bank.nazuc, bank.uctuc, bank.obdjb, std::max(bank.obdjb, bank.obdjb_por)});
    } else {
        for (const Drufakt& type : books.drufakt.where(Drufakt::Smefa == letterOf(book)).orderBy(Drufakt::Drufa).rows())
            units.push_back({type.drufa, type.nazfa, type.uctfa, type.obdjf});
    }
    std::erase_if(units, [](const ClosingUnit& unit) { return unit.code.isEmpty(); });

    const bool withEntry = closesEntryPeriods(books.dod.row(), book);
    for (ClosingUnit& unit : units) {
        unit.mayClose = unit.period <= month;
        unit.mayCloseEntry = withEntry && unit.entryPeriod == unit.period;
    }
    return units;
}

} // namespace obrix::posting

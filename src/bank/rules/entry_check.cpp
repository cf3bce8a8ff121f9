#include "bank/rules/entry_check.h"

namespace obrix::bank {

std::optional<ItemFault> checkItem(const BankEntry& entry)
{
    if (!entry.prePostingFits())
        return ItemFault{Refusal("Chybně zaúčtováno", Refusal::Style::Passing)};
    if (entry.item.caspl.isZero())
        return ItemFault{Refusal({}, Refusal::Style::Silent)};
    return std::nullopt;
}

void requireStorable(Books& books, const BankEntry& entry)
{
    if (!books.uctyb.where(Uctyb::Druuc == entry.item.banpl).exists())
        throw Refusal("Nenašel jsem bankovní účet v souboru UCTYB.", Refusal::Style::Stop);
    posting::refuse(checkItem(entry));
}

} // namespace obrix::bank

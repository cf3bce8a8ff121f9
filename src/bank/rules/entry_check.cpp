#include "bank/rules/entry_check.h"

#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/periods.h"
#include "posting/rules/pre_posting_check.h"
#include "posting/rules/vat_balance.h"

namespace obrix::bank {

std::optional<ItemFault> checkItem(Books& books, const BankEntry& entry)
{
    // The run keeps the period it began with; a closing since, here or at another station, ends what it may store.
    if (entry.item.obdpl < posting::obdobi_pl_por(books, entry.item.banpl))
        return ItemFault{
            Refusal("Banka již byla za období " + entry.item.obdpl.toString() + " uzavřena", Refusal::Style::Stop)};
    // The tax document is offered to a VAT payer only.
    if (entry.item.typpl == "D" && !posting::isVatPayer(books))
        return ItemFault{Refusal(posting::notVatPayer, Refusal::Style::Stop)};
    if (!entry.prePostingFits())
        return ItemFault{Refusal("Chybně zaúčtováno", Refusal::Style::Passing)};
    if (entry.item.typpl != "F")
        if (auto refused = posting::prePostingFault(books, entry.doklad))
            return ItemFault{std::move(*refused)};
    // A negative rate would turn a receipt in the currency into a payment in crowns.
    if (entry.item.cizmpl && entry.item.kurspl < 0)
        return ItemFault{Refusal(masterdata::negativeRate, Refusal::Style::Information), ItemBox::Rate};
    if (entry.item.caspl.isZero())
        return ItemFault{Refusal({}, Refusal::Style::Silent)};
    // The VAT return takes the split as stored and counts it by its kind: a kind of the list, and a split that makes
    // up the item's amount.
    if (entry.item.typpl == "D" && (!posting::isKnownTaxKind(books, entry.item.vat().kind) ||
                                    !posting::isBalancedVat(books, entry.item.vat(), entry.item.caspl.abs())))
        return ItemFault{Refusal(posting::unbalancedVat, Refusal::Style::Passing)};
    return std::nullopt;
}

void requireStorable(Books& books, const BankEntry& entry)
{
    if (!books.uctyb.where(Uctyb::Druuc == entry.item.banpl).exists())
        throw Refusal("Nenašel jsem bankovní účet v souboru UCTYB.", Refusal::Style::Stop);
    posting::refuse(checkItem(books, entry));
    if (entry.item.cizmpl)
        posting::requireUnitsAsShown(books, entry.item.menapl, entry.units, entry.item.kurspl, {entry.item.casplm});
}

} // namespace obrix::bank

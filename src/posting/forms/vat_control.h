#pragma once

#include "framework/ui/item.h"
#include "posting/rules/reverse_charge.h"
#include "posting/rules/vat_split.h"

namespace obrix::posting {

/// What the VAT control asks of the form on which it stands. It asks again after every hook.
struct VatHost {
    /// In CZK: positive for a cash document or a bank item, signed for an invoice.
    std::function<Decimal()> total;
    /// "N" purchase, "P" sale.
    std::function<QString()> direction;
    ui::Predicate enabled = [] { return true; };
    /// An invoice's reverse-charge records. With them a reverse-charge kind shows the box "PDP", which edits them and
    /// is ticked while there are any. They stay when another kind is chosen: ask isReverseCharge() before storing.
    ReverseChargeLines* reverseCharge = nullptr;
};

/// The fields that the control edits: a row's view `vat()`.
using VatFields = VatSplitView<>;

/// The VAT-split control: `form.row(fmdane(books, row.vat(), {total, direction, enabled}))`. While it is
/// enabled, a kind that is not of the direction gives way to the direction's main kind. Its focus() goes to the kind.
/// Tests find its boxes as "Druh", "Bez DPH", "Základ 1", "Daň 1", "Základ 2", "Daň 2" and "Záloha, dorovnání".
ui::Part fmdane(Books& books, VatFields fields, VatHost host);
ui::Part fmdane(Books& books, VatSplit& split, VatHost host);

} // namespace obrix::posting

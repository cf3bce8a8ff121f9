#pragma once

#include "framework/data/books.h"
#include "vat/rules/tax_period.h"
#include "vat/rules/work_rows.table.h"

namespace obrix::vat {

/// What the VAT posting check compares.
struct PostingCheck {
    TaxPeriod range;
    /// A kind or an account is chosen when it occurs anywhere in its text, so any separator or none will do.
    QString kinds, accounts;
    bool standardRate = false;
    /// The DAL side, where the output tax stands; otherwise MD.
    bool credit = false;
};

/// Pairs each document's tax with one equal amount posted under the document's key, and gives what is left on either
/// side, in the order of the keys.
std::vector<Pompp> unpairedTax(Books& books, const PostingCheck& check);

} // namespace obrix::vat

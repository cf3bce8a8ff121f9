#pragma once

#include "framework/values/dataset.h"
#include "issuing/rules/issued_document.h"

// What the print of a goods invoice, debit or credit note shows. It works on a copy of the document, so the rows
// being composed keep their signs and amounts.

namespace obrix::issuing {

/// The rows a page holds when the settings say 0.
inline constexpr int usualBodyRows = 23;

struct InvoicePrint {
    /// The user's layout of the language, used when present, and the shipped one.
    QString userLayout, layout;
    /// The printed rows, filled up with blank ones; for a credit note with the quantity, or else the price, negative.
    std::vector<IssuedItem> rows;
    std::map<QString, Value> values;
    /// `dph`: one row per rate group that the document uses, with `sazba`, `zaklad`, `dan` and `celkem` in crowns.
    std::map<QString, Dataset> tables;
};

InvoicePrint prepareInvoicePrint(Books& books, const IssuedDocument& document);

} // namespace obrix::issuing

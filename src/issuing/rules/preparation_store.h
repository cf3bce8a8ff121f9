#pragma once

#include "framework/values/dataset.h"
#include "issuing/rules/issued_document.h"

// The invoicing preparation: items kept per customer until an invoice takes them. Each save, deletion and load is
// one transaction; none of them waits for the copies, so a station prepares while another issues.

namespace obrix::issuing {

/// The line amount: quantity times price, or the price without a quantity, with VAT added unless prices hold it.
void preparedLine(const Dodf& settings, IssuedItem& item);

/// A row with a text, a quantity or a price; a blank one is not saved.
bool isPreparedItem(const IssuedItem& item);

/// Appends every row with a text, a quantity or a price as the customer's prepared item.
void savePrepared(Books& books, qint64 customer, const std::vector<IssuedItem>& items);

/// Deletes one saved row, unless another station has meanwhile.
void removePrepared(Books& books, const Vstup& row);

/// Takes every saved row of the customer out of the table, invoiced ones and markers too, as item rows.
std::vector<IssuedItem> loadPreparedBack(Books& books, qint64 customer);

/// The proforma of the items being prepared, in the goods invoice's layout: the items at their prepared amounts and
/// their sum, the main bank account, no VAT recapitulation. Its number is the working date.
struct ProformaPrint {
    std::vector<IssuedItem> rows;
    std::map<QString, Value> values;
    std::map<QString, Dataset> tables;
};
ProformaPrint prepareProforma(Books& books, const IssuedDocument& customer, const std::vector<IssuedItem>& items);

} // namespace obrix::issuing

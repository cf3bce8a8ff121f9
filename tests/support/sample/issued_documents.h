#pragma once

#include "framework/data/books.h"

// What the joinery issues from its invoicing rather than types into the customers' buffer: goods invoices from its
// price list, a debit and a credit note, repairs under a type of its own, the month-end billing of prepared work, a
// penalty, an advance, a tax correction and the euro invoice to Austria.
namespace obrix::test {

/// The settings of the invoicing: its number series, the price list, the repairs' type, the advances' type and the
/// German form of the Austrian customer.
void setUpIssuing(Books& books);

/// The documents issued in `month`, written among the customers' unsaved invoices before the month's are stored.
void issueDocuments(Books& books, Period month);

/// The euro invoice to the Austrian customer, issued from its form on `day`.
void issueToAustria(Books& books, QDate day);

/// Posts what the invoice ledger took unposted this month: a penalty and the euro invoice.
void postIssuedDocuments(Books& books, Period month);

} // namespace obrix::test

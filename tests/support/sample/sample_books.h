#pragma once

#include "support/books/company.h"

namespace obrix::test {

/// How much a sample year holds.
struct SampleSize {
    int months = 12;
    /// Of each side, in each month.
    int invoices = 4;
    /// Cash receipts of the till, in each month.
    int takings = 3;
};

/// What a sample year came to, for tests that check figures against it.
struct SampleYear {
    int customerInvoices = 0, supplierInvoices = 0, cashDocuments = 0, bankItems = 0, internalDocuments = 0;
    /// The months whose sub-ledgers were closed.
    int closedMonths = 0;
};

/// The year 2012 of a small joinery, written through the rules that the commands call: its 2011 folder carried into the
/// company folder by the year transfer and the ledger's closing of 2011, which open the year, partners,
/// issued and received invoices stored from their buffers, among them documents issued from the invoicing with their
/// copies, takings and expenses in the cash desk, the workshop's desk merged each month from its own installation,
/// bank items that pay most invoices, reminders of the overdue ones, a salary and a depreciation document each month,
/// and each month's closing of the four sub-ledgers but the last. The same size gives the same books. The company's
/// tables may not be open yet, since the transfer replaces them.
SampleYear writeSampleYear(Books& books, const SampleSize& size = {});

/// An item of a statement file: a positive amount is a receipt.
struct StatementItem {
    Decimal amount;
    qint64 symbol = 0;
    /// Empty when the payer's account is not known.
    QString account;
    QString text;
};

/// The statement file of the company's main bank account, numbered `number` and dated `day`, as the bank writes it:
/// it starts from the account's balance in the books.
QByteArray statementFile(Books& books, int number, QDate day, const std::vector<StatementItem>& items);

/// The turn of the joinery's year: its 2011 folder, with December closed and January 2012's first takings, bank item
/// and issued invoice entered there, goes by the year transfer into the company folder, whose first state it
/// replaces. No table of the company folder may be open meanwhile.
void writeYearTurn(Zq& zq);

} // namespace obrix::test

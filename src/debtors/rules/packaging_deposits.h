#pragma once

#include "framework/data/books.h"
#include "posting/rules/condition_bounds.h"

// The customer invoices open at a moment and due in a range, each with the deposits for returnable packaging posted
// with it: its journal lines on one account, found in this year's journal and, for invoices of earlier calendar
// years, in the journals of those years.
namespace obrix::debtors {

struct DepositConditions {
    /// The conditions that the form offers first.
    static DepositConditions initial(Books& books);

    QDate datum1, datum2;
    /// A synthetic account, or with `analytic` a whole analytic one.
    qint64 qqucet = 324;
    bool analytic = false;
    /// As the invoices stood at the end of `qobd1`; otherwise as they stand now.
    bool qobd = false;
    Period qobd1;
};

struct DepositInvoice {
    Faktury invoice;
    /// Credit less debit of its lines on the account.
    Decimal zaloha;
};

/// The invoices by due date. Refuses when there is none. An earlier year that cannot be read adds nothing.
std::vector<DepositInvoice> packagingDeposits(Books& books, const DepositConditions& chosen);

/// The key of an earlier year's journal line: "FO-OF/12/", from its document fields or, in the oldest journals, the
/// start of its note.
QString depositKeyOfLine(const QString& dtyp, const QString& ddruh, qint64 dintcis, const QString& pozn);

/// Every field of the invoice and `zaloha`.
Dataset depositRows(const std::vector<DepositInvoice>& rows);
/// What the export writes.
Dataset depositExport(const std::vector<DepositInvoice>& rows);

} // namespace obrix::debtors

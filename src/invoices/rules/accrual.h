#pragma once

#include "framework/data/books.h"

// The time accrual of a supplier invoice's costs: its cost and revenue lines posted once more against the accrual
// account of its type, and later released. Nothing calls it yet; the invoice buffer has no fields for its values, so
// its caller keeps them.
namespace obrix::invoices {

/// The accrual values of an invoice under entry.
struct Accrual {
    /// `CROZL`: 0 none, 1 posted, 2 released.
    int crozl = 0;
    /// `CROZLK`: the code that the accrual's journal lines carry.
    QString crozlk;
    /// `CROZLO`: the period in which it was first posted.
    Period crozlo;
};

/// The question to ask before casrozl() runs.
QString accrualQuestion(const Accrual& accrual);

struct AccrualOutcome {
    Accrual accrual;
    /// What to tell the user once it is done; empty when there is nothing to tell.
    QString notice;
};

/// `casrozl`: in state 0 or 2 posts the accrual of the invoice's costs, whose pre-posting lines wait in `prePosting`;
/// in state 1 releases it, by deleting its lines when it was posted in the current period of supplier invoices, and
/// else by posting them again negated. One transaction under the posting locks of invoices. Refuses an invoice
/// without its pre-posting or without costs, and a type without an accrual account.
AccrualOutcome casrozl(Books& books, const Fakturyr& invoice, const Table<Doklfr>& prePosting, const Accrual& accrual);

} // namespace obrix::invoices

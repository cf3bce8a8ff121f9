#pragma once

#include "posting/rules/posting_locks.h"

namespace obrix::saldo {

/// Which unsettled invoices move from one saldo account to another.
struct RepostingConditions {
    int from = 0, to = 0;
    /// A fixed year, not the fiscal one.
    QDate firstDue{2000, 1, 1}, lastDue{2000, 12, 31};
};

/// The unsettled invoices on the old account that fall due in the range, in record order.
Where<Faktury> repostable(const RepostingConditions& conditions);

/// Refuses an account that is not in the chart, or 0.
void checkNewAccount(Books& books, int account);

/// Moves the open CZK remainder of an invoice from its saldo account to `account` with two lines, and makes that its
/// account, all or nothing. Refuses an invoice that another station has settled or moved meanwhile.
void repostInvoice(Books& books, const Faktury& invoice, int account, const posting::PostingLocks& locks);

} // namespace obrix::saldo

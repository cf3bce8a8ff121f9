#pragma once

#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"

namespace obrix::saldo {

/// The saldo account of the invoice as the list of write-offs shows it, with "/" and the centre where centres are
/// kept.
QString saldoAccountText(const Station& station, const Faktury& invoice);

/// The period in which a saldo operation posts for the invoice: the open one of its side or type, or its own when
/// that is later.
Period saldoPeriod(Books& books, const Faktury& invoice);

/// The proposed lines of a write-off of `amount`: the invoice's account on the side that lowers it, and the counter
/// account, with the invoice's job as its pairing mark where marks and jobs are kept.
/// Refuses an invoice that was settled since the list was read: nothing is left to write off.
void requireUnsettled(const Faktury& invoice);
posting::PrePosting writeOffLines(Books& books, const Faktury& invoice, const Decimal& amount, int counterAccount);

/// Writes off `amount` and `currencyAmount` of the invoice with `lines`, which must post to known accounts, and post
/// something unless the amount is 0: all or nothing. The whole CZK remainder settles the invoice in both currencies.
Faktury writeOff(Books& books, const Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount,
                 const posting::PrePosting& lines, const posting::PostingLocks& locks);

/// Takes an advance invoice out of the saldo: it is settled with a row of the pairing log, but without lines, since
/// an advance has none.
Faktury retireAdvance(Books& books, const Faktury& invoice, const posting::PostingLocks& locks);

} // namespace obrix::saldo

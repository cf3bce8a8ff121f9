#pragma once

#include "posting/rules/payment.h"
#include "posting/rules/posting_locks.h"

namespace obrix::posting {

/// Which desks, bank accounts or invoice types a closing covers, by their codes; no value means all.
using ClosedCodes = std::optional<QStringList>;

/// True when the lines of a split cash document do not yet cover it, which stops a closing of its desk.
bool hasUnsplitDocument(Books& books, const ClosedCodes& desks = {});

/// What becomes of a payment once its remainder is on the interim account.
enum class AfterMove {
    /// It stays open, and is later posted or paired from there: a period closing.
    StaysOpen,
    /// It counts as fully posted: the export of a desk's month, whose receiver posts the payment itself.
    Posted,
};

/// Posts the payment's unposted remainder from its own account to `interim`, in the payment's period, and marks it as
/// having passed a closing with `interim` as its account. A payment that has passed one already is not posted again.
void moveRemainder(Books& books, Payment payment, int interim, const PostingLocks& locks,
                   AfterMove after = AfterMove::StaysOpen);

/// Posts what is still unposted of the payments up to `month` to the interim accounts, each in its own period, so that
/// the cash and bank accounts are complete. The payments stay open and are later posted from there.
/// `onPayment` may show how far the work is.
void moveRemainders(Books& books, Book book, Period month, const ClosedCodes& codes, const PostingLocks& locks,
                    const std::function<void(const Payment&)>& onPayment = {});

/// Makes journal lines read-only for the correction.
void lockLines(Books& books, const Where<Hlaknif>& lines);

/// Sets a book's open period, and with it the company's lowest one.
void setOpenPeriod(Books& books, Book book, Period period);

/// Records `month` as the book's locked period, unless a later one is recorded already: a lower locked period would let
/// the correction add lines to the months above it, whose own lines stay locked. Only unlocking lowers it.
void raiseLockedPeriod(Books& books, Book book, Period month);

/// Takes the record locks of the company record and of the desks, accounts or invoice types of a book that `codes`
/// names, so that a closing learns of another station's entry before it changes anything.
std::vector<Lock> lockRegisters(Books& books, Book book, const ClosedCodes& codes = {});

} // namespace obrix::posting

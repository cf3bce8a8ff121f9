#pragma once

#include "posting/rules/payment.h"

namespace obrix::posting {

/// The accounting period of a cash desk or a bank account: the open month, which the next closing ends.
Period accountingPeriod(Books& books, Book book, const QString& code);
/// Its entry period: the month that new documents get. It may run ahead of the accounting period.
Period entryPeriod(Books& books, Book book, const QString& code);

inline Period obd_pokl(Books& books, const QString& desk)
{
    return accountingPeriod(books, Book::Cash, desk);
}

inline Period obdobi_po_por(Books& books, const QString& desk)
{
    return entryPeriod(books, Book::Cash, desk);
}

inline Period obd_bank(Books& books, const QString& account)
{
    return accountingPeriod(books, Book::Bank, account);
}

inline Period obdobi_pl_por(Books& books, const QString& account)
{
    return entryPeriod(books, Book::Bank, account);
}

/// The accounting period of a payment's desk or account.
Period accountingPeriod(Books& books, const Payment& payment);
/// Where a stored payment is posted later: in the accounting period, but never before its own.
Period deferredPeriod(Books& books, const Payment& payment);
/// The open period of an invoice type: its own where the company keeps one per type, else that of its side.
Period openPeriod(Books& books, const QString& side, const QString& type);

/// True when the company pairs only within one period and the books of the payment and the invoice stand in two.
bool periodsForbidPairing(const Dod& company, Book paymentBook, const Faktury& invoice);
/// The same for an invoice that the user has picked, from which the company may exempt the cash or the bank book.
bool periodsForbidPairingByHand(const Dod& company, Book paymentBook, const Faktury& invoice);

} // namespace obrix::posting

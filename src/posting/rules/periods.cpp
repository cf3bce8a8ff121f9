/*
 * Answers which month a desk, bank account or invoice type stands in, and whether two books stand
 * in different months that rule out pairing. The answers start from the company record; a period
 * of the desk, account or type itself takes precedence where the company keeps such periods and
 * one is filled in.
 */
#include "posting/rules/periods.h"

namespace obrix::posting {

namespace {

/// Where a desk or an account stands: the open period and the entry period, which may run ahead of it.
std::pair<Period, Period> periodsOf(Books& books, Book book, const QString& code)
{
    const Dod company = books.dod.row();
    const BookPeriods periods = bookPeriodsOf(company, book);
    const auto holding = periods.perHolding ? findHolding(books, book, code) : std::nullopt;
    // A desk or account that is not found or has no period of its own uses the company's.
    const Period accounting = holding && !holding->period.isEmpty() ? holding->period : periods.period;
    const Period entry = holding ? holding->entryPeriod : periods.entryPeriod;
    // With a stored entry period of March and accounting at April, documents are entered in April:
    // entry may run ahead but not fall behind.
    return {accounting, periods.entryAhead ? std::max(accounting, entry) : accounting};
}

} // namespace

Period accountingPeriod(Books& books, Book book, const QString& code)
{
    return periodsOf(books, book, code).first;
}

Period entryPeriod(Books& books, Book book, const QString& code)
{
    return periodsOf(books, book, code).second;
}

Period accountingPeriod(Books& books, const Payment& payment)
{
    return accountingPeriod(books, payment.book, payment.code);
}

Period deferredPeriod(Books& books, const Payment& payment)
{
    // A payment of May is posted in May even while the accounting period is still April.
    return std::max(accountingPeriod(books, payment), payment.period);
}

Period openPeriod(Books& books, const QString& side, const QString& type)
{
    const Dod company = books.dod.row();
    const Book book = bookOfSide(side);
    const bool perType = book == Book::Suppliers ? company.dobdjd : company.dobdjo;
    const auto row = perType ? books.drufakt.find(Drufakt::Drufa == type) : std::nullopt;
    return row && !row->obdjf.isEmpty() ? row->obdjf : openPeriodOf(book)(company);
}

bool periodsForbidPairing(const Dod& company, Book paymentBook, const Faktury& invoice)
{
    return company.dneparovat && openPeriodOf(paymentBook)(company) != openPeriodOf(bookOfSide(invoice.smefa))(company);
}

bool periodsForbidPairingByHand(const Dod& company, Book paymentBook, const Faktury& invoice)
{
    const bool isExempt = paymentBook == Book::Cash ? company.po_obd : company.pl_obd;
    return !isExempt && periodsForbidPairing(company, paymentBook, invoice);
}

} // namespace obrix::posting

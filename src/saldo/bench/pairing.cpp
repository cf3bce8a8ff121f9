/*
 * Measures the time that the automatic pairing takes per payment and how this grows with the
 * number of open invoices. Each run fills a company of its own, so the two sizes share no data.
 */
#include "saldo/rules/automatic_pairing.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

constexpr int paymentCount = 1000;

double secondsPerPayment(int invoiceCount)
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    books.transaction([&] {
        for (int number = 1; number <= invoiceCount; ++number)
            test::addInvoice(books, {.sbofa = number, .cisfa = number, .casfa = 1000});
        // The payments are spread evenly over the invoices: with 100,000 invoices the step is 100,
        // so payment 3 names invoice 300. With fewer invoices than payments the division would
        // give 0 and no payment would name an invoice.
        for (int payment = 1; payment <= paymentCount; ++payment)
            test::addBankItem(books, 1000, {.cvupl = 1000 + payment, .cispl = payment * (invoiceCount / paymentCount)});
    });
    const double seconds = test::secondsOf([&] { saldo::pairAllPayments(books); });
    ensure(books.plafa.count() == paymentCount, "every payment was paired");
    return seconds / paymentCount;
}

} // namespace

/// The time per payment of the automatic pairing with 100,000 open invoices against 1,000. The aim is at most 2.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const double few = secondsPerPayment(1000), many = secondsPerPayment(100'000);
    test::printFigure("pairing_payment_milliseconds", many * 1000);
    test::printFigure("pairing_growth", many / few);
}

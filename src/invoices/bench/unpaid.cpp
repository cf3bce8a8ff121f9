/*
 * Measures how the time to list unpaid invoices grows with their number. Each round fills a
 * company of its own, times the listing alone and divides by the number of invoices. Work in
 * proportion to the invoices keeps the ratio of the two rounds near 1, whereas comparing every
 * invoice with every payment would push it towards 100. The figures are only printed, not checked
 * against the aim.
 */
#include "invoices/rules/unpaid_invoices.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

/// Invoices of 2012/02, every second one paid in 2012/03, listed as they stood at the end of 2012/02.
double secondsPerInvoice(int invoiceCount)
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    books.transaction([&] {
        for (int number = 1; number <= invoiceCount; ++number) {
            const bool paid = number % 2 == 0;
            // The invoice carries its present state, so a paid one has nothing left open and is
            // marked as settled.
            const Faktury invoice = test::addInvoice(books, {.obdfa = Period(201202),
                                                             .sbofa = number,
                                                             .cisfa = number,
                                                             .casfa = 1000,
                                                             .zbyfa = paid ? Decimal() : Decimal(1000),
                                                             .zrufa = paid,
                                                             .datfa = QDate(2012, 2, 20)});
            // The payment falls after the period asked for, so the listing has to look past the
            // invoice's present state to show it as open.
            if (paid)
                books.plafa.append({.zobd = Period(201203),
                                    .zplatba = "B",
                                    .zidfa = invoice.id,
                                    .zsmefa = "O",
                                    .zobdfa = invoice.obdfa,
                                    .zdrufa = invoice.drufa,
                                    .zsbofa = invoice.sbofa,
                                    .zcasfa = 1000});
        }
    });
    invoices::UnpaidConditions conditions = invoices::UnpaidConditions::initial(books, "O");
    conditions.atPeriodEnd = true;
    conditions.periodEnd = Period(201202);
    std::size_t listed = 0;
    const double seconds = test::secondsOf([&] { listed = invoices::unpaidInvoices(books, conditions)->rows.size(); });
    // Half the invoices would be missing if the March payments counted, and the time would then
    // describe less work.
    ensure(listed == std::size_t(invoiceCount), "every invoice was open at the end of February");
    return seconds / invoiceCount;
}

} // namespace

/// The time per invoice of the unpaid invoices at a past period end, with 200,000 invoices against 2,000. The aim is at
/// most 2.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const double few = secondsPerInvoice(2000), many = secondsPerInvoice(200'000);
    test::printFigure("unpaid_invoice_microseconds", many * 1e6);
    test::printFigure("unpaid_growth", many / few);
}

/*
 * Times two debtor computations on generated books and prints each as a ratio, so the figures
 * depend less on the speed of the machine. Each measurement builds its own test company, clears
 * its invoices and fills it before the clock starts. The counts passed to ensure follow from the
 * numbers used in filling, so the two have to change together.
 */
#include "debtors/rules/packaging_deposits.h"
#include "debtors/rules/payment_delays.h"
#include "posting/rules/settlement.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

constexpr int invoicesPerYear = 50'000;

/// So many invoices of a period, every one paid once in the log of `log`.
void addPaidInvoices(Books& books, Books& log, Period period, int count)
{
    books.transaction([&] {
        for (int number = 1; number <= count; ++number) {
            // number stays below 100,000, so it never spills into the period part of cisfa: the
            // first invoice of 201106 gets 1106 * 100,000 + 1 = 110,600,001. cfmfa runs from 100
            // to 599, which gives 500 customers with 100 invoices each.
            const Faktury invoice = test::addInvoice(books, {.obdfa = period,
                                                             .sbofa = number,
                                                             .cisfa = (period.number() % 10'000) * 100'000LL + number,
                                                             .casfa = 1000,
                                                             .zbyfa = 0,
                                                             .zrufa = true,
                                                             .datfa = period.lastDay(),
                                                             .cfmfa = 100 + number % 500});
            // zdatpl falls between 10 days before zdatum (number % 30 is 0) and 19 days after it
            // (29).
            Plafa paid{.zdatum = period.lastDay().addDays(10),
                       .zplatba = "B",
                       .zdatpl = period.lastDay().addDays(number % 30),
                       .zcasfa = 1000};
            // The fields above say nothing of the invoice; payment and invoice meet only here, so
            // this comes before the append.
            posting::describe(paid, invoice);
            log.plafa.append(paid);
        }
    });
}

/// The delays per customer over two years of invoices and their payments, against reading those four tables.
double delaysAgainstReading()
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    company.configure([](Dod& settings) {
        settings.dobds1 = Period(201101);
        settings.dobds2 = Period(201112);
        settings.dobdu1 = Period(201201);
        settings.dobdu2 = Period(201212);
        settings.dcknihas = "LONI";
    });
    // Opened on the folder that dcknihas names above. The two must agree, because the timed rule
    // is handed only `books` and has to reach 2011 from there.
    Books lastYear(company.zq, company.addFolder("LONI"));
    lastYear.faktury.all().remove();
    books.faktury.all().remove();
    // Each period lies in its own year's range of the settings. The latest payment, 29 February
    // 2012 plus 29 days, is 29 March, before the 31 March passed below.
    addPaidInvoices(lastYear, lastYear, Period(201106), invoicesPerYear);
    addPaidInvoices(books, books, Period(201202), invoicesPerYear);

    std::size_t rows = 0;
    const debtors::DelayConditions chosen{.obd1 = Period(201101), .obd2 = Period(201212)};
    const double computing = test::secondsOf([&] {
        const auto found = debtors::paymentDelays(books, chosen, QDate(2012, 3, 31));
        rows = found.rows.size();
        ensure(debtors::customerDelays(books, found.rows).size() == 500, "every customer is averaged");
    });
    ensure(rows == 2 * invoicesPerYear, "every payment is a row");
    const double reading = test::secondsOf([&] {
        const std::size_t read = books.faktury.rows().size() + lastYear.faktury.rows().size() +
                                 books.plafa.rows().size() + lastYear.plafa.rows().size();
        ensure(read == 4 * std::size_t(invoicesPerYear), "the four tables are read");
    });
    return computing / reading;
}

/// The deposits of 1,000 open invoices in a journal of so many lines.
double secondsOfDeposits(int lines)
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    books.faktury.all().remove();
    constexpr int invoices = 1000;
    books.transaction([&] {
        for (int number = 1; number <= invoices; ++number) {
            const Faktury invoice =
                test::addInvoice(books, {.sbofa = number, .cisfa = number, .casfa = 1210, .datfa = QDate(2012, 3, 1)});
            // The posting repeats obdfa, drufa and sbofa of its invoice, read from the returned
            // record because the first two are not set above.
            books.hlaknif.append({.obdobi = invoice.obdfa,
                                  .ucet = 32400,
                                  .dal = 10,
                                  .dtyp = "FO",
                                  .ddruh = invoice.drufa,
                                  .dobdobi = invoice.obdfa,
                                  .dintcis = invoice.sbofa});
        }
        // Fills up the journal in pairs of lines that name no invoice: for 10,000 lines, 1,000
        // deposits and 4,500 pairs. An odd remainder would add one line too many.
        for (int at = invoices; at < lines; at += 2) {
            books.hlaknif.append({.obdobi = Period(201203), .ucet = 31100, .md = 1000, .dtyp = "FO"});
            books.hlaknif.append({.obdobi = Period(201203), .ucet = 60200, .dal = 1000, .dtyp = "FO"});
        }
    });
    return test::secondsOf([&] {
        const auto rows = debtors::packagingDeposits(books, debtors::DepositConditions::initial(books));
        ensure(rows.size() == invoices && rows.front().zaloha == Decimal(10), "every deposit is found");
    });
}

} // namespace

/// The delays per customer over 50,000 invoices in each of two years and their 100,000 payments, against reading
/// those four tables (at most 3); the deposits of 1,000 open invoices in a journal of 1,000,000 lines against one of
/// 10,000 (at most 1.5).
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::printFigure("delays_vs_read", delaysAgainstReading());
    // Both journals hold the same 1,000 deposits, so a ratio near 1 means that the time hardly
    // depends on the hundredfold longer journal.
    const double small = secondsOfDeposits(10'000), large = secondsOfDeposits(1'000'000);
    test::printFigure("deposits_growth", large / small);
}

// The trial balance of a million postings against the plain-text accounting tool `ledger`, each as a process of its
// own; then the analyses against the trial balance in the same books. An argument gives another number of postings.
#include "books/rules/trial_balance.h"
#include "books/rules/amount_search.h"
#include "books/rules/monthly_export.h"
#include "books/rules/movements.h"
#include "books/rules/statistics.h"

#include "framework/data/company_settings.h"
#include "framework/values/errors.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QCoreApplication>

#include <random>

using namespace obrix;
using namespace obrix::test;

namespace {

/// Stores documents of two lines, every tenth in the general ledger, and gives the same as a journal for `ledger`.
QByteArray postRandomDocuments(Books& books, int postings)
{
    const std::vector<Anucty> chart = books.anucty.rows();
    // The fixed seed gives the same documents on every run, so figures of different runs can be
    // compared.
    std::mt19937 random(2012);
    QByteArray journal;
    books.transaction([&] {
        for (int document = 0; document < postings / 2; ++document) {
            // Spreads the documents evenly over the year in date order: of 1,000,000 postings,
            // document 0 falls in month 1 and document 499,999 in month 12. The 64-bit factor
            // keeps the product from overflowing int at large counts.
            const Period period(2012, static_cast<int>(document * 24LL / postings) + 1);
            // Amounts run from 0.00 to 99,999.99. Both lines of a document share one amount, so
            // each document balances, as `ledger` demands.
            const Decimal amount = Decimal::fromScaled(static_cast<qint64>(random() % 10'000'000), 2);
            journal += period.firstDay().toString("yyyy/MM/dd").toUtf8() + " Doklad\n";
            for (const bool debit : {true, false}) {
                // Drawn anew for each line, so debit and credit may fall on the same account.
                const int account = chart[random() % chart.size()].aucet;
                const Decimal md = debit ? amount : 0, dal = debit ? 0 : amount;
                const QString id = QString::number(document);
                if (document % 10 == 0)
                    books.kniha.append({.did = id,
                                        .doklad = document + 1,
                                        .obdobi = period,
                                        .ucet = account,
                                        .md = md,
                                        .dal = dal,
                                        .pozn = "Doklad"});
                else
                    books.hlaknif.append({.obdobi = period,
                                          .ucet = account,
                                          .md = md,
                                          .dal = dal,
                                          .pozn = "Doklad",
                                          .dtyp = "FO",
                                          .dintcis = document,
                                          .did = id});
                // `ledger` takes one signed amount: a debit of 12.50 becomes "12.50" and a credit
                // "-12.50". The two spaces matter, since a single one would make the amount part
                // of the account name.
                journal += QString("  U%1  %2 CZK\n").arg(account).arg((md - dal).toString(2, u'.')).toUtf8();
            }
        }
    });
    return journal;
}

/// Prints the balances as `ledger` does, and last the memory that this process needed.
void printTrialBalance(const QString& startFolder)
{
    // Opens the books anew from the folder that the parent process has filled, so nothing is
    // shared with it but the files.
    const Clock clock;
    Recorder interaction;
    Station station(clock, interaction, "B", startFolder);
    Zq zq(station);
    Books books(zq);
    loadCompanySettings(books);
    books::TrialConditions conditions(books);
    conditions.qqobd = station.urok2;
    conditions.analytic = true;
    // Accounts whose debit and credit balances are equal are skipped because `ledger` leaves zero
    // balances out too; printing them would break the comparison in main.
    for (const auto& row : books::trialBalance(books, conditions))
        if (row.zustkmd != row.zustkdal)
            std::printf("%s CZK U%d\n", qPrintable((row.zustkmd - row.zustkdal).toString(2, u'.')), row.ucet);
    std::printf("%f\n", peakMegabytes());
}

/// An account of its own with `count` lines, half of them in the general ledger.
void postToOneAccount(Books& books, int count)
{
    books.transaction([&] {
        for (int line = 0; line < count; ++line) {
            const Period period(2012, line % 12 + 1);
            if (line % 2 == 0)
                books.kniha.append({.doklad = line + 1, .obdobi = period, .ucet = 99900, .md = line + 1});
            else
                books.hlaknif.append({.obdobi = period, .ucet = 99900, .dal = line + 1, .dtyp = "FO", .dintcis = line});
        }
    });
}

// Needs books that postToOneAccount has given exactly 100 lines; any other number fails the check
// inside the timed work.
double movementsSeconds(Books& books)
{
    books::MovementConditions choice(books);
    choice.qqood = Period(2012, 0);
    choice.qqodo = Period(2012, 12);
    choice.analytic = true;
    choice.analyticAccount = 99900;
    return secondsOf([&] { ensure(books::movementLines(books, choice).size() == 100, "the account has its lines"); },
                     5);
}

/// The analyses in the same books, each against the analytic trial balance of the year.
void printAnalyses(Company& company)
{
    // Times are divided by that of the trial balance, so that the figures depend less on the speed
    // of the machine.
    Books& books = company.books;
    loadCompanySettings(books);
    books::TrialConditions trial(books);
    trial.qqobd = books.station.urok2;
    trial.analytic = true;
    const double trialSeconds = secondsOf([&] { books::trialBalance(books, trial); }, 3);

    books::AmountConditions amount(books);
    amount.qqood = books.station.urok1;
    amount.qqodo = books.station.urok2;
    // Searches for exactly 12,345.67, which lies within the range of the random amounts.
    amount.cas1 = Decimal::fromScaled(1234567, 2);
    amount.tol = 0;
    printFigure("amount_search_vs_trial_balance",
                secondsOf([&] { books::searchAmount(books, amount); }, 3) / trialSeconds);
    printFigure("monthly_export_vs_trial_balance",
                secondsOf([&] { books::monthlyBalances(books, {.volxx = 1}); }, 3) / trialSeconds);
    printFigure("statistics_vs_trial_balance",
                secondsOf([&] { books::documentStatistics(books, books.station.urok1, books.station.urok2); }, 3) /
                    trialSeconds);

    // Comes after the other analyses so that these lines don't enter their times. The journal has
    // no such lines either, so posting them before the comparison in main would make the two
    // balances differ.
    postToOneAccount(books, 100);
    // Books of 10,000 postings with the same 100 lines on the account. A ratio near 1 means that
    // listing one account doesn't slow down as the rest of the books grows.
    Company small;
    postRandomDocuments(small.books, 10'000);
    postToOneAccount(small.books, 100);
    loadCompanySettings(small.books);
    printFigure("movements_growth", movementsSeconds(books) / movementsSeconds(small.books));
}

// Evens out the padding by which `ledger` aligns its columns: "  12.50 CZK  U221100" becomes
// "12.50 CZK U221100", the form that printTrialBalance writes.
QStringList linesOf(const QString& output)
{
    QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.simplified();
    return lines;
}

} // namespace

// Plays two parts: called with --balance and a folder it is the measured child, otherwise it fills
// the books, starts itself and `ledger` as children, and compares their output and times.
int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == "--balance") {
        printTrialBalance(arguments.at(2));
        return 0;
    }

    Company company;
    // The books and the journal come from the same call, so both programs balance the same
    // documents. An argument that is no number counts as 0 postings.
    const QString journal = company.startFolder.write(
        "journal.ledger", postRandomDocuments(company.books, arguments.value(1, "1000000").toInt()));
    QStringList ours, theirs;
    // Both sides are timed as whole processes, start-up and loading included.
    const double ourSeconds = secondsOf(
        [&] {
            ours =
                linesOf(runProgram(QCoreApplication::applicationFilePath(), {"--balance", company.startFolder.path()}));
        },
        3);
    const double theirSeconds = secondsOf(
        [&] {
            theirs = linesOf(runProgram("ledger", {"--args-only", "-f", journal, "balance", "--flat", "--no-total"}));
        },
        2);

    // The memory figure is the last line printed, so it must be taken off before sorting mixes it
    // in with the balances.
    const double megabytes = ours.takeLast().toDouble();
    ours.sort();
    theirs.sort();
    // Two empty outputs would be equal as well, so an empty one counts as a failure.
    ensure(!ours.isEmpty() && ours == theirs, "every account agrees with ledger");
    printFigure("trial_balance_speedup_vs_ledger", theirSeconds / ourSeconds);
    printFigure("trial_balance_mb", megabytes);
    printAnalyses(company);
}

#include "cash/rules/cash_entry.h"
#include "cash/rules/row_writer.h"
#include "framework/values/unique_names.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <sqlite3.h>

using namespace obrix;

namespace {

constexpr int rounds = 41;

/// Books in which each paid invoice has left a cash document, a row of the pairing log and four journal lines.
void fill(Books& books, int journalLines)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        for (int number = 1; number <= journalLines / 4; ++number) {
            const Period period(2012, 1 + number * 8 / (journalLines + 1));
            const QString invoice = "O" + uniqueName(), payment = "P" + uniqueName();
            books.faktury.append({.id = invoice, .obdfa = period});
            books.pokladna.append({.id = payment, .obdpo = period, .cvupo = number, .oznpo = "P1", .zrupo = true});
            Plafa paid;
            paid.zidpl = payment;
            paid.zidfa = invoice;
            books.plafa.append(paid);
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .md = 100, .did = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 60200, .dal = 100, .did = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 21100, .md = 100, .did = payment, .sid = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .dal = 100, .did = payment, .sid = invoice});
        }
    });
}

double medianOf(const std::function<double()>& measure)
{
    std::vector<double> seconds(rounds);
    std::ranges::generate(seconds, measure);
    std::ranges::sort(seconds);
    return seconds[rounds / 2];
}

/// From the check of the balance to the next empty document, as the button "uložit" does it.
double secondsPerReceipt(int journalLines)
{
    test::Company company;
    fill(company.books, journalLines);
    // Unlike the company's own station, this one waits for the disk.
    Station station(company.clock, company.interaction, "B", company.station.startFolder);
    Zq zq(station);
    Books books(zq, company.books.folder);

    cash::CashEntry entry = cash::CashEntry::first(books, cash::requireDesk(books, "P1"));
    return medianOf([&] {
        Faktury invoice;
        invoice.casfa = 1000;
        invoice.sbofa = 1;
        invoice = test::addInvoice(company.books, invoice);
        entry.setMovement(books, invoice.casfa);
        const double seconds = test::secondsOf([&] {
            entry.desk = cash::requireDesk(books, "P1");
            const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.row()), invoice);
            cash::vstpoklf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "PF"));
            entry = entry.next(books);
        });
        ensure(books.faktury.read(invoice.recno).zrufa, "the receipt settles its invoice");
        return seconds;
    });
}

double secondsPerCommit()
{
    const test::TempFolder folder;
    sqlite3* database = nullptr;
    sqlite3_open(qPrintable(folder.path() + "/bare.db"), &database);
    const auto run = [&](const char* sql) {
        ensure(sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK, "the statement runs");
    };
    run("PRAGMA synchronous = FULL; CREATE TABLE lines (amount)");
    const double seconds = medianOf([&] { return test::secondsOf([&] { run("INSERT INTO lines VALUES (1)"); }); });
    sqlite3_close(database);
    return seconds;
}

} // namespace

/// The argument is the number of journal lines of the large books.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const double small = secondsPerReceipt(10'000);
    const double large = secondsPerReceipt(argc > 1 ? QString(argv[1]).toInt() : 1'000'000);
    test::printFigure("cash_store_growth", large / small);
    test::printFigure("cash_store_vs_commit", large / secondsPerCommit());
}

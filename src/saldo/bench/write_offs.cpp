#include "posting/rules/posting_locks.h"
#include "saldo/rules/carry_over.h"
#include "saldo/rules/remittance.h"
#include "saldo/rules/write_off.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <sqlite3.h>

using namespace obrix;

namespace {

void addCustomerInvoices(Books& books, int count, Period period = Period(201203))
{
    books.transaction([&] {
        for (int number = 1; number <= count; ++number)
            test::addInvoice(books, {.obdfa = period, .sbofa = number, .cisfa = number, .casfa = 1000});
    });
}

/// The writes of a bulk write-off as bare statements: a row of the log, three lines and the invoice, for each line.
double bareWrites(int count)
{
    const test::TempFolder folder;
    sqlite3* bare = nullptr;
    sqlite3_open(qPrintable(folder.path() + "/bare.db"), &bare);
    const auto run = [&](const char* sql) {
        ensure(sqlite3_exec(bare, sql, nullptr, nullptr, nullptr) == SQLITE_OK, "the statement runs");
    };
    run("PRAGMA synchronous = FULL; CREATE TABLE plafa (zidfa, zobd, zplatba, zcasfa, zcasfam, zdatum);"
        "CREATE TABLE hlaknif (ucet, md, dal, obdobi, sparzn); CREATE TABLE faktury (id, zbyfa, zrufa, zpufa);"
        "CREATE INDEX faktury_id ON faktury (id)");
    run("BEGIN");
    for (int number = 1; number <= count; ++number)
        run(qPrintable(QString("INSERT INTO faktury VALUES ('O%1', 100000, 0, '')").arg(number)));
    run("COMMIT");
    sqlite3_stmt *log = nullptr, *line = nullptr, *invoice = nullptr;
    sqlite3_prepare_v2(bare, "INSERT INTO plafa VALUES (?, 201203, 'U', 100000, 0, 20120320)", -1, &log, nullptr);
    sqlite3_prepare_v2(bare, "INSERT INTO hlaknif VALUES (?, ?, ?, 201203, '')", -1, &line, nullptr);
    sqlite3_prepare_v2(bare, "UPDATE faktury SET zbyfa = 0, zrufa = 1, zpufa = 'U' WHERE id = ?", -1, &invoice,
                       nullptr);
    const auto step = [](sqlite3_stmt* statement) {
        ensure(sqlite3_step(statement) == SQLITE_DONE, "the statement runs");
        sqlite3_reset(statement);
    };
    const double seconds = test::secondsOf([&] {
        run("BEGIN");
        for (int number = 1; number <= count; ++number) {
            const QByteArray id = QString("O%1").arg(number).toUtf8();
            sqlite3_bind_text(log, 1, id.constData(), -1, SQLITE_TRANSIENT);
            step(log);
            for (const auto& [account, md, dal] :
                 {std::tuple(31100, 0, 100000), std::tuple(39500, 97000, 0), std::tuple(54800, 3000, 0)}) {
                sqlite3_bind_int(line, 1, account);
                sqlite3_bind_int(line, 2, md);
                sqlite3_bind_int(line, 3, dal);
                step(line);
            }
            sqlite3_bind_text(invoice, 1, id.constData(), -1, SQLITE_TRANSIENT);
            step(invoice);
        }
        run("COMMIT");
    });
    sqlite3_finalize(log);
    sqlite3_finalize(line);
    sqlite3_finalize(invoice);
    sqlite3_close(bare);
    return seconds;
}

constexpr int fileLines = 10'000;

/// A chain's file of so many lines read, matched and written off, against its writes as bare statements.
double bulkAgainstBare()
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    addCustomerInvoices(books, fileLines);
    QString text = "Odesilatel: AHOLD\r\n";
    for (int number = 1; number <= fileLines; ++number)
        text += QString("%1;;15.03.2012;;1000,00;;30,00;970,00;;\r\n").arg(number);
    const QByteArray bytes = text.toLatin1();
    int written = 0;
    const double seconds = test::secondsOf([&] {
        saldo::Remittance file = saldo::parseRemittance(saldo::RemittanceKind::AholdPayment, bytes, "ahold.csv");
        saldo::matchInvoices(books, file.lines);
        written = saldo::writeOffRemittance(books, file.lines, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F"));
    });
    ensure(written == fileLines, "every line is written off");
    return seconds / bareWrites(fileLines);
}

/// One write-off in books of so many journal lines and invoices.
double secondsOfWriteOff(int lines, int invoices)
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    addCustomerInvoices(books, invoices);
    books.transaction([&] {
        for (int at = 0; at < lines; at += 2) {
            books.hlaknif.append({.obdobi = Period(201201), .ucet = 31100, .md = 1000});
            books.hlaknif.append({.obdobi = Period(201201), .ucet = 60200, .dal = 1000});
        }
    });
    const Faktury invoice = books.faktury.find(Faktury::Sbofa == invoices / 2).value();
    return test::secondsOf([&] {
        const auto proposed = saldo::writeOffLines(books, invoice, invoice.zbyfa, 54600);
        saldo::writeOff(books, invoice, invoice.zbyfa, invoice.zbyfam, proposed, posting::zamkni_hkf(books, "F"));
    });
}

/// Updating 20,000 of 100,000 carried invoices against reading both registers.
double carryOverAgainstReading()
{
    test::Company company;
    Books& books = company.books;
    test::useUsualSetting(books);
    Books lastYear(company.zq, company.addFolder("LONI"));
    lastYear.faktury.all().remove();
    books.faktury.all().remove();
    constexpr int carried = 100'000;
    addCustomerInvoices(lastYear, carried, Period(201112));
    books.transaction([&] {
        for (Faktury invoice : lastYear.faktury.rows()) {
            invoice.recno = 0;
            invoice.zbyfar = invoice.zbyfa;
            books.faktury.append(invoice);
        }
    });
    lastYear.transaction(
        [&] { lastYear.faktury.where(Faktury::Sbofa <= carried / 5).edit([](Faktury& row) { row.zbyfa = 400; }); });
    std::size_t changed = 0;
    const double updating = test::secondsOf([&] {
        const saldo::CarryOver found = saldo::compareCarriedInvoices(books, lastYear, saldo::CarryScope::All);
        changed = found.changed.size();
        saldo::updateCarriedInvoices(books, found);
    });
    ensure(changed == carried / 5, "a fifth has changed");
    const double reading = test::secondsOf([&] {
        const std::size_t rows = books.faktury.rows().size() + lastYear.faktury.rows().size();
        ensure(rows == 2 * carried, "both registers are read");
    });
    return updating / reading;
}

} // namespace

/// A bulk write-off of 10,000 lines against its bare writes (at most 3); one write-off in books of 1,000,000 journal
/// lines and 100,000 invoices against 10,000 and 1,000 (at most 1.5); the update of 20,000 of 100,000 carried invoices
/// against reading both registers (at most 10).
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::printFigure("bulk_writeoff_vs_bare", bulkAgainstBare());
    const double small = secondsOfWriteOff(10'000, 1000), large = secondsOfWriteOff(1'000'000, 100'000);
    test::printFigure("writeoff_growth", large / small);
    test::printFigure("carryover_vs_read", carryOverAgainstReading());
}

#include "posting/rules/posting_locks.h"
#include "posting/rules/taken_files.h"
#include "saldo/rules/carry_over.h"
#include "saldo/rules/remittance.h"
#include "saldo/rules/write_off.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <cstring>
#include <map>

using namespace obrix;

namespace {

void addCustomerInvoices(Books& books, int count, Period period = Period(201203))
{
    books.transaction([&] {
        for (int number = 1; number <= count; ++number)
            test::addInvoice(books, {.obdfa = period, .sbofa = number, .cisfa = number, .casfa = 1000});
    });
}

using BareRow = std::vector<sqlite3_value*>;

/// The rows of a table that `select` gives, kept beyond their statement.
std::vector<BareRow> bareRows(test::BareDatabase& database, const std::string& select)
{
    std::vector<BareRow> rows;
    sqlite3_stmt* statement = database.prepare(select);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        BareRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(statement, column)));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::vector<std::string> columnsOf(test::BareDatabase& database, const char* table)
{
    std::vector<std::string> columns;
    sqlite3_stmt* statement = database.prepare(std::string("SELECT name FROM pragma_table_info('") + table + "')");
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return columns;
}

void runBound(sqlite3_stmt* statement, const BareRow& values)
{
    for (std::size_t at = 0; at < values.size(); ++at)
        sqlite3_bind_value(statement, int(at) + 1, values[at]);
    ensure(sqlite3_step(statement) == SQLITE_DONE, "the statement runs");
    sqlite3_reset(statement);
}

/// The writes of a write-off as bare statements. An earlier baseline wrote four to six columns into tables of its own
/// without the store's indexes, which is far less than the write-off writes, so the figure measured the schema more
/// than the store. This one writes into `before`, a copy of the database as it stood before the
/// write-off, the rows that the write-off left in `after`. The log rows, the journal lines and the records of the
/// file and its lines are inserted with all their columns, and each changed invoice gets the columns that changed, by
/// its record number, as the store writes them. The tables are the store's own, with its indexes, and the file is
/// synchronised as the store's is.
double bareWrites(const QString& before, const QString& after)
{
    test::BareDatabase done(after, SQLITE_OPEN_READONLY);
    test::BareDatabase bare(before, SQLITE_OPEN_READWRITE);
    bare.run("PRAGMA synchronous = EXTRA; PRAGMA cache_size = -32000");

    struct Inserts {
        sqlite3_stmt* statement;
        std::vector<BareRow> rows;
    };
    std::vector<Inserts> inserts;
    for (const char* table : {"PLAFA", "HLAKNIF", "TAKEN_FILES"}) {
        const std::string last = std::to_string(bare.integer(std::string("SELECT max(_recno) FROM ") + table));
        std::string columns, marks;
        for (const std::string& column : columnsOf(bare, table))
            if (column != "_recno") {
                columns += (columns.empty() ? "\"" : ", \"") + column + '"';
                marks += marks.empty() ? "?" : ", ?";
            }
        inserts.push_back(
            {bare.prepare(std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + marks + ")"),
             bareRows(done, "SELECT " + columns + " FROM " + table + " WHERE _recno > " + last)});
    }

    // Each changed invoice with the columns that changed: one statement for each set of columns.
    const std::vector<std::string> columns = columnsOf(bare, "FAKTURY");
    const std::vector<BareRow> old = bareRows(bare, "SELECT * FROM FAKTURY ORDER BY _recno"),
                               now = bareRows(done, "SELECT * FROM FAKTURY ORDER BY _recno");
    ensure(old.size() == now.size(), "the write-off adds no invoice");
    std::map<std::vector<std::size_t>, std::pair<sqlite3_stmt*, std::vector<BareRow>>> updates;
    for (std::size_t row = 0; row < now.size(); ++row) {
        std::vector<std::size_t> changed;
        for (std::size_t column = 1; column < columns.size(); ++column)
            if (sqlite3_value_type(old[row][column]) != sqlite3_value_type(now[row][column]) ||
                sqlite3_value_bytes(old[row][column]) != sqlite3_value_bytes(now[row][column]) ||
                std::memcmp(sqlite3_value_blob(old[row][column]), sqlite3_value_blob(now[row][column]),
                            sqlite3_value_bytes(now[row][column])) != 0)
                changed.push_back(column);
        if (changed.empty())
            continue;
        auto& [statement, rows] = updates[changed];
        if (!statement) {
            std::string sql = "UPDATE FAKTURY SET ";
            for (const std::size_t column : changed)
                sql += (column == changed.front() ? "\"" : ", \"") + columns[column] + "\" = ?";
            statement = bare.prepare(sql + " WHERE _recno = ?");
        }
        BareRow& values = rows.emplace_back();
        for (const std::size_t column : changed)
            values.push_back(now[row][column]);
        values.push_back(now[row][0]);
    }

    const double seconds = test::secondsOf([&] {
        bare.run("BEGIN");
        for (const Inserts& table : inserts)
            for (const BareRow& row : table.rows)
                runBound(table.statement, row);
        for (const auto& [changed, update] : updates)
            for (const BareRow& row : update.second)
                runBound(update.first, row);
        bare.run("COMMIT");
    });
    ensure(!inserts.front().rows.empty() && !updates.empty(), "the baseline writes what the write-off wrote");

    for (Inserts& table : inserts) {
        sqlite3_finalize(table.statement);
        for (BareRow& row : table.rows)
            std::ranges::for_each(row, sqlite3_value_free);
    }
    for (auto& [changed, update] : updates)
        sqlite3_finalize(update.first);
    for (const std::vector<BareRow>* rows : {&old, &now})
        for (const BareRow& row : *rows)
            std::ranges::for_each(row, sqlite3_value_free);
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
    // The database as it stands before the write-off, for the baseline to write into, with the table that records
    // the files written off.
    posting::madeTakenFiles(books);
    const test::TempFolder copy;
    const QString database = books.folder + "/" + Store::databaseFileName;
    ensure(QFile::copy(database, copy / "before.db"), "the database can be copied");
    int written = 0;
    const double seconds = test::secondsOf([&] {
        saldo::Remittance file = saldo::parseRemittance(saldo::RemittanceKind::AholdPayment, bytes, "ahold.csv");
        saldo::matchInvoices(books, file.lines);
        written = saldo::writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F"));
    });
    ensure(written == fileLines, "every line is written off");
    return seconds / bareWrites(copy / "before.db", database);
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
    lastYear.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201101);
        year.dobdu2 = Period(201112);
    });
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

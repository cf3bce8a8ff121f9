// The Ferrox export of a million journal lines item by item, against reading those lines by SQLite alone and writing
// the same records by the table writer.
#include "admin/rules/ferrox_export.h"
#include "framework/formats/dbf.h"
#include "framework/values/errors.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

constexpr int lineCount = 1'000'000;

/// Reads the fields that the export needs and writes one record of the item table per line.
double bareSeconds(const Books& books, const QString& target)
{
    test::BareDatabase database(books);
    // Creating the writer, preparing the query and committing the file all lie inside the timed
    // function, so the yardstick bears the whole cost of an export and not just that of the loop.
    const double seconds = test::secondsOf(
        [&] {
            formats::DbfWriter writer(target, admin::FerroxItem::structure().fields());
            // Rows marked as deleted are still in the table, so the query has to leave them out
            // itself. The loop below reads the columns by their position here, from 0 for OBDOBI
            // to 8 for POZN; a column added in the middle shifts the numbers after it.
            sqlite3_stmt* rows = database.prepare(
                "SELECT OBDOBI, DTYP, DDRUH, DINTCIS, UCET, STR, MD, DAL, POZN FROM HLAKNIF WHERE _deleted = 0");
            qint64 count = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // SQLite's pointer is good only until the next step or the end of the statement,
                // so the text is copied into a QString at once. A NULL column gives a null
                // pointer, which becomes an empty string.
                const auto text = [&](int column) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)));
                };
                // The values stand in the order of the item table's fields. The third joins two
                // columns, so P1 and 12 give "P1-12". Amounts are read as text and parsed, which
                // keeps them out of binary floating point; text that does not parse counts as
                // zero.
                const Value values[] = {sqlite3_column_int(rows, 0),
                                        "Pokladna",
                                        text(2) + "-" + text(3),
                                        sqlite3_column_int(rows, 4),
                                        sqlite3_column_int(rows, 5),
                                        Decimal::parse(text(6)).value_or(Decimal()),
                                        Decimal::parse(text(7)).value_or(Decimal()),
                                        text(8)};
                writer.append(values);
                ++count;
            }
            // Each repetition prepares a statement of its own, so each has to finalize it; one
            // left open would also keep SQLite from closing the database.
            sqlite3_finalize(rows);
            writer.commit();
            // The loop ends on any result other than a row, an error as well as the end of the
            // data. Only this count tells a complete read from one that broke off.
            ensure(count == lineCount, "the bare export reads every line");
        },
        3);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::Company company;
    test::addCashSaleLines(company.books, lineCount);
    const test::TempFolder out;

    const double bare = bareSeconds(company.books, out.path() + "/bare.dbf");
    const QString target = out.path() + "/obraty.dbf";
    const double ferrox = test::secondsOf([&] { admin::qpt_export1(company.books, {.exs_soubor = target}); }, 3);
    // The finished file is opened again and its records counted, outside the timing, so that an
    // export that skipped lines does not pass as a fast one.
    ensure(formats::DbfFile(target).size() == lineCount, "the export writes every line");
    test::printFigure("ferrox_vs_dbf", ferrox / bare);
    test::printFigure("ferrox_mb", test::peakMegabytes());
}

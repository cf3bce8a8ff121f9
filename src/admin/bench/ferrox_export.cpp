// The Ferrox export of a million journal lines item by item, against reading those lines by SQLite alone and writing
// the same records by the table writer.
#include "admin/rules/ferrox_export.h"
#include "framework/formats/dbf.h"
#include "framework/store/store.h"
#include "framework/values/errors.h"
#include "support/books/company.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <sqlite3.h>

using namespace obrix;

namespace {

constexpr int lineCount = 1'000'000;

void fill(Books& books)
{
    books.transaction([&] {
        for (int line = 0; line < lineCount; ++line)
            books.hlaknif.append({.obdobi = {2012, line % 12 + 1},
                                  .ucet = line % 2 ? 60200 : 21100,
                                  .md = line % 2 ? Decimal() : Decimal(100),
                                  .dal = line % 2 ? Decimal(100) : Decimal(),
                                  .pozn = "Tržba",
                                  .dtyp = "PP",
                                  .ddruh = "P1",
                                  .dintcis = line / 2 + 1,
                                  .did = "P" + QString::number(line / 2)});
    });
}

/// Reads the fields that the export needs and writes one record of the item table per line.
double bareSeconds(const QString& folder, const QString& target)
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(qUtf8Printable(folder + "/" + Store::databaseFileName), &connection,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const double seconds = test::secondsOf(
        [&] {
            formats::DbfWriter writer(target, admin::FerroxItem::structure().fields());
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(connection,
                               "SELECT OBDOBI, DTYP, DDRUH, DINTCIS, UCET, STR, MD, DAL, POZN FROM HLAKNIF "
                               "WHERE _deleted = 0",
                               -1, &rows, nullptr);
            qint64 count = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const auto text = [&](int column) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)));
                };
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
            sqlite3_finalize(rows);
            writer.commit();
            ensure(count == lineCount, "the bare export reads every line");
        },
        3);
    sqlite3_close(connection);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::Company company;
    fill(company.books);
    const test::TempFolder out;

    const double bare = bareSeconds(company.books.folder, out.path() + "/bare.dbf");
    const QString target = out.path() + "/obraty.dbf";
    const double ferrox = test::secondsOf([&] { admin::qpt_export1(company.books, {.exs_soubor = target}); }, 3);
    ensure(formats::DbfFile(target).size() == lineCount, "the export writes every line");
    test::printFigure("ferrox_vs_dbf", ferrox / bare);
    test::printFigure("ferrox_mb", test::peakMegabytes());
}

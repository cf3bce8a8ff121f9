// The first screen of the journal browser over a million lines, against one scan of that table by SQLite alone.
#include "framework/store/store.h"
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"
#include "framework/values/errors.h"
#include "ledger/forms/journal_browser.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QApplication>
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

/// Reads every field of every line, as a browser that copied the table would.
double bareScanSeconds(const QString& folder)
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(qUtf8Printable(folder + "/" + Store::databaseFileName), &connection,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const int fields = static_cast<int>(Hlaknif::structure().fields().size());
    const double seconds = test::secondsOf(
        [&] {
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(connection, "SELECT * FROM HLAKNIF WHERE _deleted = 0", -1, &rows, nullptr);
            qint64 count = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int field = 0; field < fields; ++field)
                    sqlite3_column_text(rows, field + 2);
                ++count;
            }
            sqlite3_finalize(rows);
            ensure(count == lineCount, "the bare scan reads every line");
        },
        3);
    sqlite3_close(connection);
    return seconds;
}

double firstScreenSeconds(Books& books)
{
    return test::secondsOf(
        [&] {
            ledger::hlakni(books, u' ', [](ui::Form& form) {
                form.window().grab();
                form.close();
            });
        },
        3);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ui::setUpLook();
    test::Company company;
    fill(company.books);

    const double scan = bareScanSeconds(company.books.folder);
    const double screen = firstScreenSeconds(company.books);
    test::printFigure("journal_open_vs_scan", screen / scan);
    test::printFigure("journal_open_mb", test::peakMegabytes());
}

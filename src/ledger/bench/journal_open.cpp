// The first screen of the journal browser over a million lines, against one scan of that table by SQLite alone.
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"
#include "framework/values/errors.h"
#include "ledger/forms/journal_browser.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QApplication>

using namespace obrix;

namespace {

constexpr int lineCount = 1'000'000;

/// Reads every field of every line, as a browser that copied the table would.
double bareScanSeconds(const Books& books)
{
    // Goes to the same data past the program's own table layer, so the scan measures SQLite alone.
    test::BareDatabase database(books);
    const int fields = static_cast<int>(Hlaknif::structure().fields().size());
    const double seconds = test::secondsOf(
        [&] {
            sqlite3_stmt* rows = database.prepare("SELECT * FROM HLAKNIF WHERE _deleted = 0");
            qint64 count = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // The first two columns of the result are not among the structure's fields, hence
                // the offset. Asking for the text makes SQLite deliver each value instead of just
                // stepping over the row.
                for (int field = 0; field < fields; ++field)
                    sqlite3_column_text(rows, field + 2);
                ++count;
            }
            sqlite3_finalize(rows);
            // Guards the figure: a scan that stopped early would look fast.
            ensure(count == lineCount, "the bare scan reads every line");
        },
        3);
    return seconds;
}

double firstScreenSeconds(Books& books)
{
    return test::secondsOf(
        [&] {
            ledger::hlakni(books, u' ', [](ui::Form& form) {
                // Rendering the window into an image makes it paint, so the time includes the
                // drawing of the first screen.
                form.window().grab();
                form.close();
            });
        },
        3);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when it is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ui::setUpLook();
    test::Company company;
    test::addCashSaleLines(company.books, lineCount);

    const double scan = bareScanSeconds(company.books);
    const double screen = firstScreenSeconds(company.books);
    // Given as a ratio of two times from the same run, so it depends less on the speed of the
    // machine.
    test::printFigure("journal_open_vs_scan", screen / scan);
    test::printFigure("journal_open_mb", test::peakMegabytes());
}

/*
 * Times a sum over the filled journal and the building, opening and drawing of a form with its
 * grid, then prints both times, their ratio and the peak memory.
 */
#include "framework/ui/grid.h"
#include "framework/ui/bench/million_lines.h"
#include "framework/ui/forms.h"
#include "framework/ui/look.h"
#include "support/books/company.h"
#include "support/core/measure.h"

using namespace obrix;

namespace {

void showFirstScreen(Books& books)
{
    const auto grid = bench::millionLinesGrid(books);
    ui::Form form(books, "Účetní deník");
    form.row(grid);
    // The hook draws the grid and closes the form, so that run() returns without a user.
    form.onOpen([&] {
        grid.control().widget()->grab();
        form.close();
    });
    form.run();
}

} // namespace

/// The first screen of a journal of a million lines, against one scan of it. The aim is 3 scans and 150 MB.
int main(int argc, char** argv)
{
    // Qt reads this while the application object is constructed, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ui::setUpLook();
    test::Company company;
    Books& books = company.books;
    bench::appendMillionLines(books);

    const double scan = test::secondsOf([&] { books.hlaknif.all().sum(Hlaknif::Md); }, 3);
    const double screen = test::secondsOf([&] { showFirstScreen(books); }, 3);
    test::printFigure("grid_scan_seconds", scan);
    test::printFigure("grid_first_screen_seconds", screen);
    // A scan of 0.2 s and a screen of 0.5 s give 2.5.
    test::printFigure("grid_first_screen_scans", screen / scan);
    test::printFigure("grid_peak_megabytes", test::peakMegabytes());
}

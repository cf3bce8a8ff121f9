#include "framework/ui/bench/million_lines.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/look.h"
#include "support/books/company.h"
#include "support/core/measure.h"
#include "support/ui/user.h"

#include <QFile>

using namespace obrix;

namespace {

/// Lets the peak of the memory start again from what the process holds now.
void resetPeak()
{
    QFile file("/proc/self/clear_refs");
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

} // namespace

/// The export of a journal of a million lines from its grid, in each format: the memory that it takes above what the
/// open list holds, and its time against one scan of the journal. The texts are written row by row and take next to
/// nothing; a workbook is put together whole before it is saved, and takes memory for every row.
int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    ui::setUpLook();
    test::Company company;
    Books& books = company.books;
    bench::appendMillionLines(books);
    const double scan = test::secondsOf([&] { books.hlaknif.all().sum(Hlaknif::Md); });

    test::User user(company);
    user.start([&] {
        const auto grid = bench::millionLinesGrid(books);
        ui::Form form(books, "Účetní deník");
        form.row(grid);
        form.buttons(ui::button("export", [&] { grid.exportToFile(); }), ui::closeButton());
        form.run();
    });
    for (const char* ending : {"csv", "txt", "xml", "htm", "xls"}) {
        const QString file = company.station.path(QString("denik.") + ending);
        resetPeak();
        const double before = test::peakMegabytes();
        const double seconds =
            test::secondsOf([&] { user.click("export").pick(file).ok("Export byl uložen do souboru:"); });
        test::printFigure(qPrintable(QString("grid_export_%1_megabytes").arg(ending)), test::peakMegabytes() - before);
        test::printFigure(qPrintable(QString("grid_export_%1_scans").arg(ending)), seconds / scan);
        QFile::remove(file);
    }
    user.click("konec").finish();
}

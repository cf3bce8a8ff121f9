// A grouped list of 500 pages: its PDF against painting the same cells straight, and its first page against the PDF.

#include "framework/report/box.h"
#include "framework/report/output.h"
#include "framework/report/typeface.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

using namespace obrix;
using namespace obrix::report;

namespace {

constexpr auto layout = R"(
title: Hlavní kniha
groups: [{by: ucet, head: "Účet {ucet}"}]
columns:
  - {field: datum, head: Datum}
  - {field: doklad, head: Doklad}
  - {field: pozn, head: Text}
  - {field: md, head: Má dáti, sum: true}
  - {field: dal, head: Dal, sum: true}
  - {running: md - dal, per: ucet, head: Zůstatek}
)";

// Rows of one account stand next to each other: 90 for each number from 311000 to 311299, so 300
// groups. The amounts come from the row number alone, which gives every run the same data.
Dataset postings()
{
    std::vector<std::vector<Value>> rows;
    // The largest product, 26999 * 7919 = 213805081, still fits an int.
    for (int i = 0; i < 27000; ++i)
        rows.push_back({311000 + i / 90, QDate(2012, 1, 1).addDays(i % 360), i, QString("Úhrada faktury č. %1").arg(i),
                        Decimal::fromScaled(i * 7919 % 10000000, 2), Decimal::fromScaled(i * 613 % 1000000, 2)});
    return {{Field::of<int>("ucet"), Field::of<QDate>("datum"), Field::of<int>("doklad"), Field::of<QString>("pozn"),
             Field::of<Decimal>("md"), Field::of<Decimal>("dal")},
            std::move(rows)};
}

using Texts = std::vector<std::pair<QPointF, QString>>;

// Collects the texts of the finished report by page, with places turned from millimetres into
// QPdfWriter's default 1200 dots per inch: 25.4 becomes 1200. Sheets are numbered from 1, the
// vector from 0.
std::vector<Texts> textsOf(const Report& report)
{
    std::vector<Texts> pages(report.pageCount());
    for (int page = 1; page <= report.pageCount(); ++page)
        for (const Band& band : report.sheet(page).bands)
            for (const Box& box : band.boxes)
                if (!box.text.isEmpty())
                    pages[page - 1].emplace_back(box.rect.bottomLeft() * 1200 / 25.4, box.plainText());
    return pages;
}

// The yardstick: the same texts drawn with no layout work. The painter, declared last, is
// destroyed first, so the PDF is finished before the writer and buffer go.
void paintStraight(const std::vector<Texts>& pages)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setPageMargins({});
    QPainter painter(&writer);
    painter.setFont(fontOf({}, 150));
    for (const Texts& texts : pages) {
        // The writer opens with a page of its own, so only later pages need a new one. The address
        // comparison works because the loop takes references, not copies.
        if (&texts != pages.data())
            writer.newPage();
        for (const auto& [place, text] : texts)
            painter.drawText(place, text);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    const test::TempFolder folder;
    folder.write("ledger.yaml", layout);
    const Environment environment{{folder.path()}};
    const Document document{"ledger", postings()};

    // Laid out before the clock starts, so that the straight painting is timed without it.
    const auto pages = textsOf(Report(document, environment));
    ensure(pages.size() >= 500, "the list has 500 pages");

    const double painting = test::secondsOf([&] { paintStraight(pages); }, 3);
    // The report is built inside the timed call, so its layout counts towards the PDF's time.
    const double pdf =
        test::secondsOf([&] { exportFile(Report(document, environment), folder / "report.pdf", FileFormat::Pdf); }, 3);
    // The preview also builds a new report each time, but paints page 1 only.
    const double preview = test::secondsOf(
        [&] {
            QImage screen(794, 1123, QImage::Format_RGB32);
            screen.fill(Qt::white);
            QPainter painter(&screen);
            Report(document, environment).paint(painter, 1, screen.rect());
        },
        3);

    // Text is extracted from the last page onwards, so finding row 26999 there shows that the
    // export is complete and has as many pages as were counted.
    const QString last = QString::number(pages.size());
    ensure(test::runProgram("pdftotext", {"-f", last, folder / "report.pdf", "-"}).contains("faktury č. 26999"),
           "the last row is on the last page");
    test::printFigure("report_pdf_seconds", pdf);
    test::printFigure("report_pdf_vs_painting", pdf / painting);
    test::printFigure("report_preview_vs_pdf", preview / pdf);
}

/*
 * Makes the rows and reports that the tests share and checks the geometry of finished pages.
 * ledgerLines() computes its rows from their numbers alone, so expected sums can be worked out by
 * hand. reportOf() puts a layout into a folder as a file and builds the report from there, the way
 * a caller with real layouts would. expectTidy() measures the boxes of each sheet again with Qt's
 * own font metrics instead of relying on textWidth().
 */
#include "framework/report/tests/samples.h"

#include "framework/report/box.h"
#include "framework/report/output.h"
#include "framework/report/typeface.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace obrix::test {

using namespace report;

Dataset ledgerLines(int accounts, int linesPerAccount)
{
    std::vector<std::vector<Value>> rows;
    for (int account = 1; account <= accounts; ++account) {
        // The first half of the accounts, rounded up, is in class 0: of three accounts two are,
        // with numbers 22001 and 22002, and the third is 322003.
        const int accountClass = account <= (accounts + 1) / 2 ? 0 : 3;
        for (int line = 1; line <= linesPerAccount; ++line)
            rows.push_back({accountClass, accountClass * 100000 + 22000 + account,
                            QString("Účet číslo %1").arg(account), 1000, QDate(2012, 3, 1).addDays((line - 1) / 2),
                            QString("Příliš žluťoučký kůň %1").arg(line), line % 2 ? 100.50_d : 0, line % 2 ? 0 : 40});
    }
    return {{Field::of<int>("trida"), Field::of<int>("ucet"), Field::of<QString>("nazev"),
             Field::of<Decimal>("pocatek"), Field::of<QDate>("datum"), Field::of<QString>("pozn"),
             Field::of<Decimal>("md"), Field::of<Decimal>("dal")},
            std::move(rows)};
}

Report reportOf(const QByteArray& layout, const Dataset& rows, const Values& values, const Tables& tables)
{
    // The folder lives only during this call, but the report goes on formatting pages after it, so
    // the layout has to be read by then.
    const TempFolder folder;
    folder.write("sample.yaml", layout);
    const Report report({"sample", rows, values, tables}, {{folder.path()}});
    // The file is named by the test alone, so of several reports in one test the last one stays.
    if (const QString shots = qEnvironmentVariable("OBRIX_SHOTS"); !shots.isEmpty() && QDir().mkpath(shots))
        exportFile(report, shots + u'/' + testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf",
                   FileFormat::Pdf);
    return report;
}

void expectTidy(const Report& report)
{
    constexpr double slack = 0.05;
    constexpr int size = 1000;
    for (int page = 1; page <= report.pageCount(); ++page) {
        const Sheet sheet = report.sheet(page);
        std::vector<QRectF> taken;
        for (const Band& band : sheet.bands) {
            for (const Box& box : band.boxes) {
                if (box.text.isEmpty())
                    continue;
                SCOPED_TRACE(box.text.left(60).toStdString());
                // Boxes that merely touch, or differ by rounding, must not count as overlapping,
                // so each is made 0,05 mm smaller on every side.
                const QRectF rect = box.rect.adjusted(slack, slack, -slack, -slack);
                EXPECT_TRUE(sheet.area.contains(rect));
                EXPECT_TRUE(
                    std::none_of(taken.begin(), taken.end(), [&](auto& other) { return other.intersects(rect); }));
                taken.push_back(rect);

                const QFontMetricsF metrics(fontOf(box.style, size));
                const auto lines = linesOf(box.text);
                EXPECT_LE(static_cast<double>(lines.size()) * lineHeight(box.style), box.rect.height());
                // Dividing by the measuring size gives ems, which the font size turns into
                // millimetres: 500 of 1000 at 10 points is 0.5 * 10 * 25.4 / 72 = 1.76. A space at
                // the end of a line may hang over the edge, so it is trimmed.
                for (const QStringView line : lines)
                    EXPECT_LE(metrics.horizontalAdvance(line.trimmed().toString()) / size * box.style.size *
                                  millimetresPerPoint,
                              box.inner().width() + slack);
            }
        }
    }
}

} // namespace obrix::test

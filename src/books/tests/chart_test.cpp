#include "books/forms/chart.h"
#include "books/tests/painted_texts.h"
#include "support/ui/screen_text.h"

#include <gmock/gmock.h>

#include <QPainter>

namespace obrix::books {
namespace {

/// A year of one account's months, the opening included, with last year's beside them and a loss in two months.
Graph yearOfMonths()
{
    Graph graph{.napis = "Tržby (60x-61x)", .points = {}};
    for (int month = 0; month <= 12; ++month) {
        const int value = month == 0 ? 1500 : (month % 5 == 0 ? -400 : 2000 + 150 * month);
        graph.points.push_back({.obdobi = Period(2012, month),
                                .castka = value,
                                .castkak = value * month,
                                .castkas = value / 2,
                                .castkask = value * month / 2});
    }
    return graph;
}

/// Whether two texts share any room, beyond what rounding gives.
bool overlap(const PaintedText& a, const PaintedText& b)
{
    return a.box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.box.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Every look of the chart, as a picture for print of the graph window's size and of the size without a window, and
// on the smallest screen view with the screen's letters: each text stands whole within the picture, clear of the
// others.
TEST(Chart, TextsStandClearOfEachOtherInEveryLook)
{
    const Graph graph = yearOfMonths();
    int shot = 0;
    for (const QSize size : {QSize(1350, 720), QSize(800, 600), QSize(640, 360)})
        for (const bool compared : {false, true})
            for (const bool cumulative : {false, true})
                for (const int style : chartStyles(compared)) {
                    const ChartLook look{.cumulative = cumulative, .compared = compared, .style = style};
                    const std::string what = QString("%1 x %2, style %3%4%5")
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(style)
                                                 .arg(cumulative ? ", cumulative" : "")
                                                 .arg(compared ? ", compared" : "")
                                                 .toStdString();
                    SCOPED_TRACE(what);
                    const bool screen = size.width() < 800;
                    TextRecorder recorder(size);
                    {
                        QPainter painter(&recorder);
                        if (screen)
                            paintChart(painter, QRect(QPoint(), size), graph, look);
                        else
                            paintChartPicture(painter, size, graph, look);
                    }
                    const std::vector<PaintedText>& texts = recorder.texts();
                    ASSERT_GE(texts.size(), 13u + 2u) << "the title, the months and the marks";
                    for (std::size_t one = 0; one < texts.size(); ++one) {
                        EXPECT_TRUE(QRectF(QPoint(), size).contains(texts[one].box))
                            << texts[one].text.toStdString() << " stands out of the picture";
                        for (std::size_t other = one + 1; other < texts.size(); ++other)
                            EXPECT_FALSE(overlap(texts[one], texts[other]))
                                << texts[one].text.toStdString() << " runs into " << texts[other].text.toStdString();
                    }
                    if (const QString stem = test::shotPath(++shot, QString::fromStdString(what)); !stem.isEmpty())
                        (screen ? [&] {
                            QImage image(size, QImage::Format_RGB32);
                            QPainter painter(&image);
                            paintChart(painter, image.rect(), graph, look);
                            return image;
                        }()
                                : chartPicture(graph, look, size))
                            .save(stem + ".png");
                }
}

} // namespace
} // namespace obrix::books

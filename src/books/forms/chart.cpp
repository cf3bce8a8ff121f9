#include "books/forms/chart.h"

#include "framework/values/decimal.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace obrix::books {

namespace {

const QColor thisYear{38, 110, 180}, lastYear{230, 140, 40};

struct Series {
    QStringList labels;
    std::vector<std::vector<double>> values;
};

/// The values as the chart shows them, in thousands; drawing needs no more precision than a pixel.
Series seriesOf(const Graph& graph, const ChartLook& look)
{
    Series series;
    series.values.resize(look.compared ? 2 : 1);
    for (const GraphPoint& point : graph.points) {
        if (!look.cumulative && point.obdobi.month() == 0)
            continue;
        series.labels << nmesic(point.obdobi);
        series.values[0].push_back((look.cumulative ? point.castkak : point.castka).toString(0, '.').toDouble());
        if (look.compared)
            series.values[1].push_back((look.cumulative ? point.castkask : point.castkas).toString(0, '.').toDouble());
    }
    return series;
}

} // namespace

void paintChart(QPainter& painter, const QRect& area, const Graph& graph, const ChartLook& look)
{
    const Series series = seriesOf(graph, look);
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every distance follows the font, so that a picture drawn with a large one for print keeps its proportions.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height(), gap = line / 3;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area).adjusted(0, gap, 0, 0), Qt::AlignHCenter | Qt::AlignTop, graph.napis + "  (tis. Kč)");

    double low = 0, high = 0;
    for (const auto& values : series.values)
        for (const double value : values) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    if (high - low < 1)
        high = low + 1;
    // The axis starts at zero, takes a little room beyond the values and ends on round marks, so no bar touches
    // the edge of the plot.
    const double rough = (high - low) * 1.05 / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double markStep = magnitude * 10;
    for (const double nice : {1.0, 2.0, 2.5, 5.0})
        if (magnitude * nice >= rough) {
            markStep = magnitude * nice;
            break;
        }
    high = std::ceil(high * 1.05 / markStep) * markStep;
    low = std::floor(low * 1.05 / markStep) * markStep;
    const int marks = static_cast<int>(std::lround((high - low) / markStep));
    const int count = static_cast<int>(series.labels.size());
    if (count == 0)
        return;
    QStringList markTexts;
    for (int mark = 0; mark <= marks; ++mark)
        markTexts << QString::number(low + markStep * mark, 'f', markStep < 1 ? 2 : 0);
    const auto widest = [&](const QStringList& texts) {
        double width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width;
    };

    // The month labels stand under the plot, below the lowest mark's value, or beside it when the bars lie. Under it,
    // labels too wide for their month take turns on as many lines as they need, so that none runs into the next, and
    // the first and the last keep within the picture.
    const bool horizontal = look.style == 8;
    const double legend = look.compared ? line + gap : 0, monthWidth = widest(series.labels);
    const double left = area.left() + std::max(widest(horizontal ? series.labels : markTexts) + 2 * gap,
                                               horizontal ? 0 : monthWidth / 2);
    const double right = area.right() - std::max(line, horizontal ? widest(markTexts) / 2 : monthWidth / 2);
    const double top = area.top() + 2 * line + gap;
    const double slot = (right - left) / count;
    int labelLines = 1;
    if (!horizontal)
        while (labelLines < count && monthWidth + gap > slot * labelLines)
            ++labelLines;
    const double under = horizontal ? gap + line : line / 2 + gap + labelLines * line;
    const QRectF plot(QPointF(left, top), QPointF(right, area.bottom() - legend - gap - under));
    // Beside the plot, a month whose label finds no room of its own goes without one.
    const int labelEvery =
        horizontal && plot.height() > 0 ? std::max(1, static_cast<int>(std::ceil(line * count / plot.height()))) : 1;

    // The value axis with a few marks, and the zero line.
    const auto valueAt = [&](double value) {
        return horizontal ? plot.left() + (value - low) / (high - low) * plot.width()
                          : plot.bottom() - (value - low) / (high - low) * plot.height();
    };
    const QPen grid(QColor(210, 210, 210), line / 16);
    for (int mark = 0; mark <= marks; ++mark) {
        const double at = valueAt(low + markStep * mark);
        const QString& text = markTexts[mark];
        painter.setPen(grid);
        if (horizontal) {
            painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(at - metrics.horizontalAdvance(text) / 2, plot.bottom() + gap + metrics.ascent()),
                             text);
        } else {
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(plot.left() - metrics.horizontalAdvance(text) - gap,
                                     at + (metrics.ascent() - metrics.descent()) / 2),
                             text);
        }
    }
    painter.setPen(QPen(Qt::black, line / 16));
    const double zero = valueAt(0);
    if (horizontal)
        painter.drawLine(QPointF(zero, plot.top()), QPointF(zero, plot.bottom()));
    else
        painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));

    const double step = (horizontal ? plot.height() : plot.width()) / double(count);
    const int seriesCount = static_cast<int>(series.values.size());
    for (int point = 0; point < count; ++point) {
        const double middle = (horizontal ? plot.top() : plot.left()) + step * (point + 0.5);
        const QString& label = series.labels[point];
        if (horizontal && point % labelEvery == 0)
            painter.drawText(QPointF(plot.left() - metrics.horizontalAdvance(label) - gap,
                                     middle + (metrics.ascent() - metrics.descent()) / 2),
                             label);
        else if (!horizontal)
            painter.drawText(QPointF(middle - metrics.horizontalAdvance(label) / 2,
                                     plot.bottom() + line / 2 + gap + metrics.ascent() + line * (point % labelLines)),
                             label);
    }

    const bool bars = look.style == 4 || look.style == 6 || look.style == 8;
    for (int which = 0; which < seriesCount; ++which) {
        const QColor colour = which == 0 ? thisYear : lastYear;
        const auto& values = series.values[which];
        if (bars) {
            const double width = step * 0.7 / seriesCount;
            for (int point = 0; point < count; ++point) {
                const double start =
                    (horizontal ? plot.top() : plot.left()) + step * point + step * 0.15 + width * which;
                const double at = valueAt(values[point]);
                const QRectF bar =
                    horizontal ? QRectF(QPointF(std::min(zero, at), start), QPointF(std::max(zero, at), start + width))
                               : QRectF(QPointF(start, std::min(zero, at)), QPointF(start + width, std::max(zero, at)));
                painter.fillRect(bar, look.style == 6 ? colour.lighter(130) : colour);
                if (look.style == 6)
                    painter.drawRect(bar);
            }
            continue;
        }
        QPainterPath path;
        for (int point = 0; point < count; ++point) {
            const QPointF at(plot.left() + step * (point + 0.5), valueAt(values[point]));
            point == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        if (look.style == 13) {
            QPainterPath fill = path;
            fill.lineTo(plot.left() + step * (count - 0.5), zero);
            fill.lineTo(plot.left() + step * 0.5, zero);
            fill.closeSubpath();
            QColor shade = colour;
            shade.setAlpha(90);
            painter.fillPath(fill, shade);
        }
        painter.setPen(QPen(colour, line / 8));
        painter.drawPath(path);
        if (look.style == 14 || look.style == 3)
            for (int point = 0; point < count; ++point)
                painter.drawEllipse(QPointF(plot.left() + step * (point + 0.5), valueAt(values[point])), line / 5,
                                    line / 5);
        painter.setPen(Qt::black);
    }
    if (look.compared) {
        // Each year's colour, and its name after it.
        const double baseline = area.bottom() - gap - metrics.descent(), box = metrics.ascent() * 0.7;
        double x = plot.left();
        for (const auto& [colour, name] :
             {std::pair(thisYear, QString("Letos")), std::pair(lastYear, QString("Minulý rok"))}) {
            painter.fillRect(QRectF(x, baseline - box, box, box), colour);
            x += box + gap;
            painter.drawText(QPointF(x, baseline), name);
            x += metrics.horizontalAdvance(name) + 2 * line;
        }
    }
}

void paintChartPicture(QPainter& painter, const QSize& size, const Graph& graph, const ChartLook& look)
{
    // The printed layouts give a picture a frame at most 180 mm wide and, four a page, 70 mm high, and fit it in
    // keeping its shape: its letters stand at least 7.5 points high in the smallest frame.
    constexpr double widestFrame = 180 / 25.4, lowestFrame = 70 / 25.4, letterPoints = 7.5;
    const double dotsPerInch = std::max(size.width() / widestFrame, size.height() / lowestFrame);
    QFont font = painter.font();
    font.setPixelSize(std::max(font.pixelSize(), static_cast<int>(std::ceil(dotsPerInch * letterPoints / 72))));
    painter.setFont(font);
    paintChart(painter, QRect(QPoint(), size), graph, look);
}

QImage chartPicture(const Graph& graph, const ChartLook& look, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintChartPicture(painter, size, graph, look);
    return image;
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, rect(), graph_, look_);
}

} // namespace obrix::books

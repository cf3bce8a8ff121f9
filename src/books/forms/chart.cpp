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
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, graph.napis + "  (tis. Kč)");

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
    const bool horizontal = look.style == 8;
    const QRect plot = area.adjusted(metrics.horizontalAdvance("-000 000") + 12, metrics.height() * 2 + 8, -16,
                                     -metrics.height() * 2 - 8);
    const int count = static_cast<int>(series.labels.size());
    if (count == 0)
        return;

    // The value axis with a few marks, and the zero line.
    const auto valueAt = [&](double value) {
        return horizontal ? plot.left() + (value - low) / (high - low) * plot.width()
                          : plot.bottom() - (value - low) / (high - low) * plot.height();
    };
    painter.setPen(QColor(210, 210, 210));
    for (int mark = 0; mark <= marks; ++mark) {
        const double value = low + markStep * mark;
        const double at = valueAt(value);
        const QString text = QString::number(value, 'f', markStep < 1 ? 2 : 0);
        if (horizontal) {
            painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(at - metrics.horizontalAdvance(text) / 2.0, plot.bottom() + metrics.height()),
                             text);
        } else {
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(plot.left() - metrics.horizontalAdvance(text) - 6, at + metrics.ascent() / 2.0),
                             text);
        }
        painter.setPen(QColor(210, 210, 210));
    }
    painter.setPen(QPen(Qt::black, 1));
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
        if (horizontal)
            painter.drawText(
                QPointF(plot.left() - metrics.horizontalAdvance(label) - 6, middle + metrics.ascent() / 2.0), label);
        else
            painter.drawText(
                QPointF(middle - metrics.horizontalAdvance(label) / 2.0, plot.bottom() + metrics.height() + 4), label);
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
        QPainterPath line;
        for (int point = 0; point < count; ++point) {
            const QPointF at(plot.left() + step * (point + 0.5), valueAt(values[point]));
            point == 0 ? line.moveTo(at) : line.lineTo(at);
        }
        if (look.style == 13) {
            QPainterPath fill = line;
            fill.lineTo(plot.left() + step * (count - 0.5), zero);
            fill.lineTo(plot.left() + step * 0.5, zero);
            fill.closeSubpath();
            QColor shade = colour;
            shade.setAlpha(90);
            painter.fillPath(fill, shade);
        }
        painter.setPen(QPen(colour, 2));
        painter.drawPath(line);
        if (look.style == 14 || look.style == 3)
            for (int point = 0; point < count; ++point)
                painter.drawEllipse(QPointF(plot.left() + step * (point + 0.5), valueAt(values[point])), 3, 3);
        painter.setPen(Qt::black);
    }
    if (look.compared) {
        const int y = area.bottom() - metrics.height();
        painter.fillRect(QRect(plot.left(), y - 8, 10, 10), thisYear);
        painter.drawText(QPoint(plot.left() + 14, y + 1), "Letos");
        painter.fillRect(QRect(plot.left() + 80, y - 8, 10, 10), lastYear);
        painter.drawText(QPoint(plot.left() + 94, y + 1), "Minulý rok");
    }
}

QImage chartPicture(const Graph& graph, const ChartLook& look, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintChart(painter, image.rect(), graph, look);
    return image;
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, rect(), graph_, look_);
}

} // namespace obrix::books

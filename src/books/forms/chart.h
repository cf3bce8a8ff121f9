#pragma once

#include "books/rules/graphs.h"

#include <QImage>
#include <QWidget>

// The chart of a graph, painted by ourselves: this year's values, and last year's in a second colour beside them.
namespace obrix::books {

struct ChartLook {
    /// Each month's value, or the running totals from the opening balance.
    bool cumulative = false;
    bool compared = false;
    /// One of chartStyles().
    int style = 4;
};

/// Paints the chart into `area`.
void paintChart(QPainter& painter, const QRect& area, const Graph& graph, const ChartLook& look);

/// Paints the chart as a picture of that size for print, in letters that stay legible in the smallest printed frame.
void paintChartPicture(QPainter& painter, const QSize& size, const Graph& graph, const ChartLook& look);

/// The chart as a picture of that size.
QImage chartPicture(const Graph& graph, const ChartLook& look, const QSize& size);

/// A widget that paints the chart as it stands.
class ChartView : public QWidget {
public:
    ChartView(const Graph& graph, const ChartLook& look) : graph_(graph), look_(look) { setMinimumSize(640, 360); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Graph& graph_;
    const ChartLook& look_;
};

} // namespace obrix::books

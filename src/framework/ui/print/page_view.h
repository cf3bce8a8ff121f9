#pragma once

#include "framework/report/report.h"

#include <QAbstractScrollArea>
#include <optional>

namespace obrix::ui {

/// The pages of a report, one below the other. Only those in sight are painted.
class PageView : public QAbstractScrollArea {
public:
    /// Zooms that follow the size of the view; any other is a percentage.
    static constexpr int fitWidth = -1, fitPage = -2;

    PageView();

    /// Keeps the place, so that a changed layout can be compared with what was there.
    void setReport(const report::Report& report);
    const std::optional<report::Report>& report() const { return report_; }

    int page() const { return page_; }
    void showPage(int page);

    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    /// Goes to the next greater or smaller of zoomSteps().
    void stepZoom(bool in);
    static std::vector<int> zoomSteps() { return {25, 50, 75, 100, 125, 150, 200, 300, 400}; }

    /// The user scrolled to another page, or zoomed with the wheel.
    std::function<void()> moved;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMillimetre() const;
    double lifeSize() const;
    void arrange();
    void placeSheets();

    std::optional<report::Report> report_;
    /// In pixels, each centred on x = 0.
    std::vector<QRect> sheets_;
    int width_ = 0;
    int page_ = 1;
    int zoom_ = 100;
    bool placing_ = false;
};

} // namespace obrix::ui

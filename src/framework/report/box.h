#pragma once

#include "framework/report/style.h"

#include <QRectF>
#include <memory>

class QImage;

namespace obrix::report {

/// Every text keeps this far from the sides of its box, and from its top and bottom.
constexpr double sidePadding = 1.1;
constexpr double linePadding = 0.35;

/// A rectangle on a page with its frame, and a text or a picture that fits it.
struct Box {
    QRectF rect;
    Style style;
    /// Already broken into lines.
    QString text;
    std::shared_ptr<const QImage> picture;
    /// False for a mere frame around other boxes.
    bool isCell = true;

    /// The room inside the padding.
    QRectF inner() const;
    /// Where the first line starts, after the vertical alignment.
    double textTop() const;
    /// Without the breaks that wrapping added, and with ordinary spaces.
    QString plainText() const;
};

using Boxes = std::vector<Box>;

/// A box at the top that is as high as its text needs. Nothing is ever cut off: a text wraps, all else shrinks.
Box textBox(const Shown& content, const Style& style, double left, double width);

/// Boxes that belong together across the page.
struct Band {
    enum class Role { Free, ColumnHeads, ListRow };

    Role role = Role::Free;
    Boxes boxes;
};

/// All that is on a page, measured from the corner of the paper.
struct Sheet {
    QSizeF paper;
    /// The room inside the margins.
    QRectF area;
    std::vector<Band> bands;
};

} // namespace obrix::report

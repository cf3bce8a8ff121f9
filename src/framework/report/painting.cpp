/*
 * Paints a laid-out sheet in three passes over its boxes: shades first, then pictures and borders,
 * then texts, so that a shade never covers the content of a neighbouring box. Boxes are in
 * millimetres; they are converted to fine painter units, and a transformation set once in
 * paintSheet() maps these to the target rectangle.
 */
#include "framework/report/painting.h"

#include "framework/report/typeface.h"

#include <QBuffer>
#include <QPainter>

namespace obrix::report {
namespace {

// Fonts have whole pixel sizes, so the painter works in units that are fine enough for any size.
constexpr double unitsPerPoint = 20;
// About 56.7 units to a millimetre. A font of 9.5 points comes to 190 units, a whole number.
constexpr double unitsPerMillimetre = unitsPerPoint / millimetresPerPoint;

QRectF inUnits(const QRectF& rect)
{
    return {rect.topLeft() * unitsPerMillimetre, rect.size() * unitsPerMillimetre};
}

// In a room 100 wide, a text of 40 starts at 0 when left aligned, at 30 when centred and at 60
// when right aligned.
double alignedLeft(const QRectF& room, double width, Align align)
{
    return room.left() + (room.width() - width) * (align == Align::Right ? 1 : align == Align::Center ? 0.5 : 0);
}

void paintBorder(QPainter& painter, const Box& box)
{
    const Frame& frame = box.style.frame;
    const QRectF rect = inUnits(box.rect);
    QPen pen(QColor(box.style.color), frame.pen * unitsPerMillimetre);
    // Dash patterns count in pen widths; dividing by the width gives dashes of 1.5 mm and gaps of
    // 1 mm for thick and thin pens alike.
    if (frame.dashed)
        pen.setDashPattern({1.5 / frame.pen, 1 / frame.pen});
    painter.setPen(pen);
    const std::pair<Side, QLineF> sides[] = {{LeftSide, {rect.topLeft(), rect.bottomLeft()}},
                                             {TopSide, {rect.topLeft(), rect.topRight()}},
                                             {RightSide, {rect.topRight(), rect.bottomRight()}},
                                             {BottomSide, {rect.bottomLeft(), rect.bottomRight()}}};
    for (const auto& [side, line] : sides)
        if (frame.sides & side)
            painter.drawLine(line);
}

/// Changes font and pen only when it has to: each change costs more than a text.
class TextPainter {
public:
    explicit TextPainter(QPainter& painter) : painter_(painter) {}

    void paint(const Box& box)
    {
        const Style& style = box.style;
        use(style);
        const QRectF room = box.inner();
        // Text is drawn from its baseline, so y starts one baseline below the top of the text and
        // advances by whole lines.
        double y = box.textTop() + baseline(style);
        for (QStringView line : linesOf(box.text)) {
            // Trailing spaces would shift centred and right-aligned lines to the left.
            while (line.endsWith(u' '))
                line.chop(1);
            // Measuring is skipped for left alignment, where the width makes no difference.
            const double x = alignedLeft(room, style.align > Align::Left ? textWidth(line, style) : 0, style.align);
            painter_.drawText(QPointF(x, y) * unitsPerMillimetre, line.toString().replace(QChar::Nbsp, u' '));
            y += lineHeight(style);
        }
    }

private:
    void use(const Style& style)
    {
        const auto face = [](const Style& of) { return std::tie(of.size, of.bold, of.italic, of.mono); };
        // The small addition stops a product just under a whole number from losing a unit when
        // truncated, and the minimum of 1 keeps the pixel size valid.
        if (!current_ || face(*current_) != face(style))
            painter_.setFont(fontOf(style, std::max(1, static_cast<int>(style.size * unitsPerPoint + 1e-6))));
        if (!current_ || current_->color != style.color)
            painter_.setPen(QColor(style.color));
        // Points into the box, so the sheet must outlive the painter's use of it.
        current_ = &style;
    }

    QPainter& painter_;
    const Style* current_ = nullptr;
};

} // namespace

// The box must have a picture. It is fitted into the room with its proportions kept and stands at
// the top: 300 x 100 pixels in a room of 60 x 40 become 60 x 20.
QRectF pictureRect(const Box& box)
{
    const QRectF room = box.inner();
    const QSizeF size = QSizeF(box.picture->size()).scaled(room.size(), Qt::KeepAspectRatio);
    return {{alignedLeft(room, size.width(), box.style.align), room.top()}, size};
}

QByteArray pngOf(const Box& box)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    box.picture->save(&file, "PNG");
    return file.data();
}

void paintSheet(QPainter& painter, const Sheet& sheet, const QRectF& target)
{
    const auto eachBox = [&](const std::function<void(const Box&)>& paint) {
        for (const Band& band : sheet.bands)
            std::for_each(band.boxes.begin(), band.boxes.end(), paint);
    };

    painter.save();
    painter.translate(target.topLeft());
    // Pixels per millimetre divided by units per millimetre: a target of 2100 pixels for paper 210
    // wide gives 10 / 56.7 per unit.
    painter.scale(target.width() / sheet.paper.width() / unitsPerMillimetre,
                  target.height() / sheet.paper.height() / unitsPerMillimetre);

    // Smoothed edges would show as seams between neighbouring shades.
    painter.setRenderHint(QPainter::Antialiasing, false);
    eachBox([&](const Box& box) {
        if (box.style.frame.shade)
            painter.fillRect(inUnits(box.rect), QColor(box.style.frame.shade));
    });
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::LosslessImageRendering);
    eachBox([&](const Box& box) {
        if (box.picture)
            painter.drawImage(inUnits(pictureRect(box)), *box.picture);
        if (box.style.frame.sides)
            paintBorder(painter, box);
    });
    // Created after the borders, which change the pen; the first text sets both font and pen, as
    // no style is current yet.
    TextPainter texts(painter);
    eachBox([&](const Box& box) {
        if (!box.text.isEmpty())
            texts.paint(box);
    });
    painter.restore();
}

} // namespace obrix::report

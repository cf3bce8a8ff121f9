/*
 * Shapes a text once and afterwards measures and paints it from the finished layout. layOutLine()
 * either returns a layout holding exactly one line or null, and advanceOf() and drawLine() read
 * that line at index 0 without a check, so a null result must be handled before either is called.
 */
#include "framework/ui/grid/text_line.h"

#include <QPainter>
#include <algorithm>

namespace obrix::ui {

std::shared_ptr<const QTextLayout> layOutLine(const QString& text, const QFont& font)
{
    const auto prepared = [](QChar each) {
        return each == u'\t' || each == u'\r' || each == u'\n' || each == u'\x9c' || each == QChar::LineSeparator;
    };
    const bool decorated = font.underline() || font.overline() || font.strikeOut();
    if (text.isEmpty() || decorated || std::any_of(text.begin(), text.end(), prepared))
        return nullptr;
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    // Keeps the shaped glyphs after endLayout(), so that drawing does not shape the text again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // As wide as drawText() lets a line be that does not wrap.
    line.setLineWidth(0x01000000);
    line.setPosition({0, 0});
    layout->endLayout();
    return layout;
}

bool isNumberText(const QString& text)
{
    // all_of() is true of an empty text, hence the separate test. "-1 250,50" passes, "12 kg" does
    // not.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar each) {
        return (each >= u'0' && each <= u'9') || each == u' ' || each == u',' || each == u'.' || each == u'-' ||
               each == u'/';
    });
}

QFont numberFont(const QFont& font)
{
    QFont plain = font;
    // Adds the flag to the strategy the font already has, which setStyleStrategy() alone would
    // replace.
    plain.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return plain;
}

int advanceOf(const QTextLayout& layout)
{
    return qRound(layout.lineAt(0).horizontalAdvance());
}

void drawLine(QPainter& painter, const QRect& room, Qt::Alignment alignment, const QTextLayout& layout)
{
    const QTextLine line = layout.lineAt(0);
    // The line's height() is rounded up; drawText() places a line by its exact one.
    const qreal height = line.ascent() + line.descent(), width = line.naturalTextWidth(),
                advance = line.horizontalAdvance();
    qreal top = 0;
    if (alignment & Qt::AlignBottom)
        top = room.height() - height;
    else if (alignment & Qt::AlignVCenter)
        top = (room.height() - height) / 2;
    // In a room 100 wide a length of 40 starts at 60, 30 or 0 for right, centre and left. A length
    // of 120 gives -20 or -10, so the text sticks out on the left too.
    const auto leftFor = [&](qreal length) {
        return alignment & Qt::AlignRight     ? room.width() - length
               : alignment & Qt::AlignHCenter ? (room.width() - length) / 2
                                              : 0;
    };
    // Its bounds are those of the text without its trailing blanks; its place takes them in.
    const bool clips = !QRectF(room).contains(QRectF(room.x() + leftFor(width), room.y() + top, width, height));
    if (clips) {
        painter.save();
        // Intersecting keeps a clip that the painter already has.
        painter.setClipRect(room, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(room.x() + leftFor(advance), room.y() + top));
    if (clips)
        painter.restore();
}

} // namespace obrix::ui

/*
 * Makes boxes as high as their text needs and works out where the text sits in them. textBox()
 * cleans the text, measures it against the room inside the padding, then either wraps or shrinks
 * it; the same padding rules serve inner() and textTop() later, so measuring and placing agree.
 */
#include "framework/report/box.h"

#include "framework/report/typeface.h"

namespace obrix::report {
namespace {

/// Memos come with any line ends, and imported texts with control characters.
QString printable(QString text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar letter) { return letter < u' '; }))
        return text;
    // The pair goes first; otherwise "\r\n" would become two line breaks.
    text.replace("\r\n", "\n").replace(u'\r', u'\n').replace("\t", "    ");
    text.removeIf([](QChar letter) { return letter < u' ' && letter != u'\n'; });
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

double textHeight(const Box& box)
{
    // One line more than there are breaks, so an empty text still takes the height of one line.
    return static_cast<double>(box.text.count(u'\n') + box.text.count(QChar::LineSeparator) + 1) *
           lineHeight(box.style);
}

/// A text in a border or on a shade needs more air than one in the open.
double verticalPadding(const Frame& frame)
{
    return linePadding + frame.pad + (frame.sides == AllSides || frame.shade ? 0.35 : 0);
}

} // namespace

QRectF Box::inner() const
{
    const double across = sidePadding + style.frame.pad, down = verticalPadding(style.frame);
    return rect.adjusted(across + style.frame.indent, down, -across, -down);
}

double Box::textTop() const
{
    const QRectF room = inner();
    if (style.verticalAlign == VerticalAlign::Top)
        return room.top();
    return room.top() + (room.height() - textHeight(*this)) / (style.verticalAlign == VerticalAlign::Middle ? 2 : 1);
}

QString Box::plainText() const
{
    return QString(text).remove(QChar::LineSeparator).replace(QChar::Nbsp, u' ');
}

Box textBox(const Shown& content, const Style& style, double left, double width)
{
    Box box{{left, 0, width, 0}, style, printable(content.text)};
    box.style.wrap = style.wrap && content.kind == Shown::Kind::Text;
    // At least 1, so the shrinking factor below stays positive in a very narrow box.
    const double room = std::max(box.inner().width(), 1.0);
    const double needed = textWidth(box.text, style);
    const bool overflows = needed > room + 1e-6;
    if (overflows && box.style.wrap)
        box.text = wrapped(box.text, style, room);
    // Set before any shrinking, so a shrunk value keeps the height of its full font size.
    box.rect.setHeight(textHeight(box) + 2 * verticalPadding(style.frame));
    if (overflows && !box.style.wrap) {
        // With a room of 20 and a needed width of 25, size 10 becomes 8.
        box.style.size *= room / needed;
        box.style.verticalAlign = std::max(style.verticalAlign, VerticalAlign::Middle);
    }
    return box;
}

} // namespace obrix::report

/*
 * Places the boxes of strips, stacks strips into one and cuts a strip in two. Stacking and cutting
 * read boxes through boxesAt(), so rows that are formatted on demand work like any others, and
 * both leave finished boxes in their results. cutTop() returns the upper part and leaves the
 * remainder in the strip it was given, measured from a new top, so that it can be placed or cut
 * again.
 */
#include "framework/report/strip.h"

#include "framework/report/typeface.h"

namespace obrix::report {
namespace {

/// Moves the lines that end below `limit` from `upper` to `lower`, whose text then starts where those lines stood.
void divideText(Box& upper, Box& lower, double limit)
{
    const double top = upper.textTop(), step = lineHeight(upper.style);
    const double padding = upper.inner().top() - upper.rect.top();
    // Has to stay const: the lines are views into it, and data() on a shared QString that is not
    // const would detach it and spoil the difference below.
    const QString text = upper.text;
    const auto lines = linesOf(text);
    // With a limit of 50, a padding of 1, the text starting at 10 and lines of 4, (50 - 1 - 10) /
    // 4 lets 9 lines stay. The lower box then begins at 10 + 36 - 1 = 45, and its text at 46,
    // where the tenth line stood.
    const auto fitting = std::clamp<qsizetype>(static_cast<qsizetype>((limit - padding - top) / step), 0, lines.size());
    // The upper text ends one character before the first line that moves, which drops the
    // character between the two lines. If all lines fit, the cut lies one past the end, so that
    // nothing is lost above and the lower text is empty.
    const qsizetype cut = fitting == lines.size() ? text.size() + 1 : lines[fitting].data() - text.data();

    upper.text = text.left(std::max<qsizetype>(cut - 1, 0));
    lower.text = text.mid(cut);
    // Text centred or set at the bottom would shift within its new, smaller box.
    upper.style.verticalAlign = lower.style.verticalAlign = VerticalAlign::Top;
    lower.rect.setTop(lower.text.isEmpty() ? limit : top + static_cast<double>(fitting) * step - padding);
}

} // namespace

Boxes Strip::boxesAt(double top, bool firstOnPage) const
{
    Boxes moved = makeBoxes ? makeBoxes(firstOnPage) : boxes;
    for (Box& box : moved)
        box.rect.translate(0, top);
    return moved;
}

Strip merged(const Strips& strips)
{
    Strip whole;
    const auto add = [&](const Strip& strip) {
        const Boxes boxes = strip.boxesAt(whole.height);
        whole.boxes.insert(whole.boxes.end(), boxes.begin(), boxes.end());
        whole.height += strip.height;
    };
    // Heads are compared by address, so neighbours that share them get them once. A strip without
    // heads resets this, and the same heads are then added again below it.
    const Strip* heads = nullptr;
    for (const Strip& strip : strips) {
        if (strip.heads && strip.heads.get() != heads)
            add(*strip.heads);
        heads = strip.heads.get();
        add(strip);
    }
    return whole;
}

Strip cutTop(Strip& strip, double height)
{
    // The copy keeps the role, heads, headings and cursor. Its makeBoxes must go, or boxesAt()
    // would prefer it to the boxes collected here.
    Strip top = strip;
    top.makeBoxes = {};
    top.boxes.clear();
    top.height = height;

    Boxes rest;
    double resumesAt = height;
    for (Box& box : strip.boxesAt(0)) {
        if (box.rect.bottom() <= height) {
            top.boxes.push_back(std::move(box));
            continue;
        }
        // Reached by boxes that cross the cut or lie below it. A picture can't be divided, so one
        // that crosses moves down whole.
        Box lower = box;
        if (box.rect.top() < height && !box.picture) {
            divideText(box, lower, height);
            box.rect.setBottom(height);
            top.boxes.push_back(std::move(box));
        }
        resumesAt = std::min(resumesAt, lower.rect.top());
        rest.push_back(std::move(lower));
    }
    // A picture higher than the page would be put off for ever.
    resumesAt = std::max(resumesAt, 1.0);

    // The rest moves up by resumesAt, not by `height`. If a strip of 120 is cut at 50 and a text
    // resumes at 45, then 45 is taken off and 75 remains.
    for (Box& box : rest)
        box.rect.translate(0, -resumesAt);
    strip.makeBoxes = {};
    strip.boxes = std::move(rest);
    strip.height -= resumesAt;
    return top;
}

} // namespace obrix::report

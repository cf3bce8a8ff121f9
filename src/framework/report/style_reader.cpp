/*
 * Turns the style keys of a layout node into a Styling, a list of changes that are made to a Style
 * in order. Fixed values are checked while the layout is read, so an unknown word is reported at
 * its node. Expressions are kept and worked out for a Scope when the styling is applied, and
 * `varies` records that the result can differ from one scope to another. Later changes overwrite
 * earlier ones, so the order in which they are added is part of the meaning.
 */
#include "framework/report/layout_reader.h"

#include <QColor>

namespace obrix::report {
namespace {

QRgb colorOf(const LayoutNode& node)
{
    const QColor color(node.text());
    if (!color.isValid())
        node.fail(QString("neznámá barva \"%1\"").arg(node.text()));
    // rgb() makes the colour opaque, so black comes out as 0xff000000 and can't be mistaken for 0,
    // which means no shade in a Frame.
    return color.rgb();
}

// Switched off, it yields 0 rather than no change, which lets a node take away a shade set
// earlier.
QRgb shadeOf(const LayoutNode& node)
{
    return node.isOff() ? 0 : node.text() == "true" ? lightShade : colorOf(node);
}

// Sides add up and the last pen counts: "left right thick" gives sides 1 | 4 = 5 and a pen of
// 0.45. The words may come in any order.
Frame borderOf(const LayoutNode& node)
{
    static const std::map<QString, quint8> sides{{"left", LeftSide},     {"top", TopSide},  {"right", RightSide},
                                                 {"bottom", BottomSide}, {"all", AllSides}, {"true", AllSides},
                                                 {"box", AllSides}};
    static const std::map<QString, double> pens{{"hair", hairPen}, {"thin", thinPen}, {"thick", thickPen}};

    Frame frame;
    if (node.isOff())
        return frame;
    for (const QString& word : node.text().split(u' ', Qt::SkipEmptyParts)) {
        if (sides.contains(word))
            frame.sides |= sides.at(word);
        else if (pens.contains(word))
            frame.pen = pens.at(word);
        else if (word == "dashed")
            frame.dashed = true;
        else
            node.fail(QString("neznámý druh čáry \"%1\"").arg(word));
    }
    // A pen or "dashed" without a side means the whole box, so "thick" alone draws all four lines.
    if (frame.sides == 0)
        frame.sides = AllSides;
    return frame;
}

// The type_identity_t leaves T to be deduced from the member alone, so the value converts to the
// member's type instead of clashing with it. The value is captured by copy because the change
// outlives the reading.
template <class T>
void set(Styling& styling, T Style::*member, std::type_identity_t<T> value)
{
    styling.changes.emplace_back([=](Style& style, const Scope&) { style.*member = value; });
}

template <class T>
void set(Styling& styling, T Frame::*member, std::type_identity_t<T> value)
{
    styling.changes.emplace_back([=](Style& style, const Scope&) { style.frame.*member = value; });
}

// If a node has both, `rule` wins over `border`. Just the three members that borderOf() fills are
// written, one by one, since assigning the whole Frame would wipe out the shade, padding and
// indent.
void addFrame(Styling& styling, const LayoutNode& node)
{
    if (const auto& border = node["rule"] ? node["rule"] : node["border"]) {
        const Frame frame = borderOf(border);
        set(styling, &Frame::sides, frame.sides);
        set(styling, &Frame::pen, frame.pen);
        set(styling, &Frame::dashed, frame.dashed);
    }
    if (node["shade"])
        set(styling, &Frame::shade, shadeOf(node["shade"]));
    if (node["pad"])
        set(styling, &Frame::pad, node["pad"].number(0, 30));
}

} // namespace

// A `when` item accepts these keys and `if`. A new style key has to be added here as well as in
// styling(), or such an item would refuse it.
const QString LayoutReader::styleKeys =
    "size bold italic mono wrap grid align valign color format border shade pad indent when";

Styling LayoutReader::styling(const LayoutNode& node) const
{
    Styling styling;
    // A key that yields no expression adds no change, so the value the style already has stays in
    // force.
    for (const auto& [key, member] : {std::pair{"bold", &Style::bold},
                                      {"italic", &Style::italic},
                                      {"mono", &Style::mono},
                                      {"wrap", &Style::wrap},
                                      {"grid", &Style::grid}}) {
        if (const Expression on = expression(node[key])) {
            styling.changes.emplace_back(
                [on, member = member](Style& style, const Scope& scope) { style.*member = on.holds(scope); });
            styling.varies |= !on.constant;
        }
    }
    if (const Expression indent = expression(node["indent"])) {
        // The indent can come from data, so it can't be refused while reading. It is clamped
        // instead: -5 becomes 0 and 350 becomes 200.
        styling.changes.emplace_back([indent](Style& style, const Scope& scope) {
            style.frame.indent = std::clamp(indent(scope).to<int>(), 0, 200);
        });
        styling.varies |= !indent.constant;
    }
    if (node["size"])
        set(styling, &Style::size, node["size"].number(3, 72));
    // oneOf() gives the position in the list, and the 1 skips Align::Natural: "center" is 1 and
    // becomes 2, Align::Center. VerticalAlign has no such first value, so its position is used as
    // it is.
    if (node["align"])
        set(styling, &Style::align, Align(1 + node["align"].oneOf({"left", "center", "right"})));
    if (node["valign"])
        set(styling, &Style::verticalAlign, VerticalAlign(node["valign"].oneOf({"top", "middle", "bottom"})));
    if (node["color"])
        set(styling, &Style::color, colorOf(node["color"]));
    if (const auto& words = node["format"]) {
        const auto format = Format::parse(words.text(), names_.accountDigits());
        if (!format)
            words.fail(QString("neznámý formát \"%1\"").arg(words.text()));
        // Unlike the other values, a format is combined with the one already in the style, which
        // is known only when the change is applied. So it can't go through set().
        styling.changes.emplace_back(
            [format](Style& style, const Scope&) { style.format = format->over(style.format); });
    }
    // The conditions are added after the node's plain keys, so a condition that holds overrides
    // them.
    addFrame(styling, node);
    // In a list, `when` is about its rows.
    if (!node["columns"])
        addConditionalStyles(styling, node["when"]);
    return styling;
}

void LayoutReader::addConditionalStyles(Styling& styling, const LayoutNode& when) const
{
    for (const LayoutNode& item : when.items()) {
        item.allowKeys("if " + styleKeys);
        // The item's own styling is read here, once, so its faults show even if the condition
        // never holds. When it does hold, the changes start from the style reached so far and
        // touch just the keys the item names. If two items hold and both set a colour, the later
        // one wins.
        styling.changes.emplace_back(
            [condition = expression(item["if"]), then = this->styling(item)](Style& style, const Scope& scope) {
                if (condition.holds(scope))
                    style = then.applied(style, scope);
            });
        styling.varies = true;
    }
}

} // namespace obrix::report

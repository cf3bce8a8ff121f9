/*
 * Measures the rows of a list, shares the width out among its columns and sets heads, rows and
 * group lines as strips of boxes. The constructor works in a fixed order: running balances first,
 * since the survey of the values reads them, then the widths, then the height of a plain row,
 * which needs widths and scale. After that nothing in the object changes, and the const methods
 * set single strips for the scope they are given. Arrays with an entry for each row are read at
 * the cursor's position less first_.
 */
#include "framework/report/list_columns.h"

#include "framework/report/column_widths.h"
#include "framework/report/typeface.h"

#include <numeric>

namespace obrix::report {
namespace {

constexpr double narrowestText = 24;
/// Texts narrower than this are codes, which gain nothing from more room.
constexpr double widestCode = 16;
/// Where there is room, amounts get columns of one width.
constexpr double usualAmount = 24;
constexpr double shortestLabel = 30;
constexpr double padding = 2 * sidePadding + 0.05;

Style headStyle(Style style)
{
    style.bold = true;
    style.wrap = true;
    style.size *= 0.94;
    style.verticalAlign = VerticalAlign::Bottom;
    return style;
}

// With a line break for each space every word is a line, so the text is as wide as its longest
// word. A head needs no less, as heads wrap.
double longestWord(QString text, const Style& style)
{
    return textWidth(text.replace(u' ', u'\n'), style);
}

/// Adds cells side by side below what the strip has, all as high as the highest.
void addLine(Strip& strip, Boxes cells)
{
    double height = 0;
    for (const Box& cell : cells)
        height = std::max(height, cell.rect.height());
    for (Box& cell : cells) {
        cell.rect = {cell.rect.left(), strip.height, cell.rect.width(), height};
        strip.boxes.push_back(std::move(cell));
    }
    strip.height += height;
}

} // namespace

/// What the rows hold in one column.
struct ListColumns::Survey {
    double widest = 0;
    bool hasNumbers = false;
    bool hasAmounts = false;
    bool hasText = false;
    bool hasBreaks = false;

    void add(const Shown& content, const Style& style)
    {
        widest = std::max(widest, textWidth(content.text, style) + padding + style.frame.indent + 2 * style.frame.pad);
        hasNumbers |= content.isNumber();
        hasAmounts |= content.kind == Shown::Kind::Amount;
        // Text in a style that does not wrap leaves this unset, so fit() asks for its full width
        // as for a number.
        hasText |= content.kind == Shown::Kind::Text && style.wrap;
        hasBreaks |= std::any_of(content.text.begin(), content.text.end(), [](QChar c) { return c < u' '; });
    }
};

ListColumns::ListColumns(const List& list, const Setting& setting, std::vector<int> groupStarts)
    : list_(list), groupStarts_(std::move(groupStarts)), first_(setting.scope.cursors[list.source].from),
      left_(setting.left), width_(setting.width), style_(setting.style.inherited()), columns_(list.columns.size())
{
    if (columns_.empty())
        return;
    computeBalances(setting);
    fit(setting);

    const auto varies = [](const ListColumn& column) { return column.styling.varies; };
    // Rows that may differ in style have no common height: plainHeight_ stays 0 and rowHeight()
    // sets each row in full.
    if (list.rowStyling.varies || std::any_of(list.columns.begin(), list.columns.end(), varies))
        return;
    Strip plain;
    for (int line = 0; line < list.lineCount; ++line) {
        Boxes cells;
        for (int i = 0; i < std::ssize(columns_); ++i)
            if (list.columns[i].line == line)
                cells.push_back(cell(i, {}, styleOf(i, style_, setting.scope)));
        addLine(plain, std::move(cells));
    }
    plainHeight_ = plain.height;
}

// Keeps for each row the balance after it. The balance starts anew where a group of level `per` or
// further out begins: with per 1, a group start of 0 or 1 resets it and a 2 carries it on. A start
// of 100 and values of 20 and -50 give 120 and 70.
void ListColumns::computeBalances(const Setting& setting)
{
    for (int i = 0; i < std::ssize(columns_); ++i) {
        const ListColumn& column = list_.columns[i];
        if (!column.running)
            continue;
        Scope scope = setting.scope;
        Decimal balance;
        for (Cursor& cursor = scope.cursors[list_.source]; cursor.hasRow(); ++cursor.at) {
            // The start is computed while the cursor stands on the first row of the group, before
            // that row is added.
            if (groupStart(cursor.at) <= column.per)
                balance = column.start ? column.start(scope).toNumber() : 0;
            columns_[i].balances.push_back(balance += column.value(scope).toNumber());
        }
    }
}

/// Numbers are not formatted here: the extremes tell how wide they get.
ListColumns::Survey ListColumns::survey(int index, const Setting& setting) const
{
    const ListColumn& column = list_.columns[index];
    Scope scope = setting.scope;
    Style style = styleOf(index, style_, scope);
    const bool varies = column.styling.varies || list_.rowStyling.varies;

    Survey found;
    const auto measure = [&](const Value& value) {
        if (!value.isNull())
            found.add(column.value.show(value, style.format), style);
    };

    Cursor& cursor = scope.cursors[list_.source];
    // Plain numbers are not measured in the loop, and extremes of zero are skipped. Without this
    // first value a column of zeros would count as one without numbers.
    measure(valueOf(index, scope));
    const bool summed = column.total && !column.running;
    Decimal lowest, highest;
    for (; cursor.hasRow(); ++cursor.at) {
        // One column reports for all, and fills the first half of the progress; ListFlow::addRows
        // reports the second. With 3000 rows from 0 the steps are 0, 1024 and 2048 of 6000.
        if (index == 0 && cursor.at % 1024 == 0)
            setting.progress(cursor.at - first_, 2 * (cursor.to - first_));
        if (varies)
            style = styleOf(index, list_.rowStyling.applied(style_, scope), scope);
        const Value value = valueOf(index, scope);
        if (varies || !value.is<Decimal>())
            measure(value);
        if (!value.is<Decimal>())
            continue;
        const Decimal number = value.toNumber();
        Decimal& extreme = number.sign() < 0 ? lowest : highest;
        // In a summed column negatives and positives are added up apart, so the sum of any group
        // lies between the two: 5, -3 and 10 give -3 and 15. Otherwise the value farthest from
        // zero on each side is kept, here -3 and 10.
        extreme = summed ? extreme + number : number.abs() > extreme.abs() ? number : extreme;
    }
    style.bold |= bool(column.total);
    for (const Decimal& extreme : {lowest, highest})
        if (!extreme.isZero())
            measure(extreme);
    surveyGroupLines(found, index, setting.scope, style);
    return found;
}

/// An opening balance can be far wider than any row. Plain sums are left out: the extremes have covered them.
void ListColumns::surveyGroupLines(Survey& found, int index, Scope scope, Style style) const
{
    style.bold = true;
    Cursor& cursor = scope.cursors[list_.source];
    const int end = cursor.to;
    for (int level = 0; level < std::ssize(list_.levels); ++level) {
        for (const auto* lines : {&list_.levels[level].heads, &list_.levels[level].totals}) {
            for (const GroupLine& line : *lines) {
                // While no number has been found there are no extremes to rely on, so sums are
                // then measured too.
                if (!line.cells.contains(index) && found.hasNumbers)
                    continue;
                for (cursor.from = first_; cursor.from < end; cursor.from = cursor.to) {
                    cursor.at = cursor.from;
                    cursor.to = groupEnd(cursor.from, level);
                    if (const auto content = lineCell(line, index, scope, level, style.format);
                        content && content->isNumber())
                        found.add(*content, style);
                }
            }
        }
    }
}

// The search begins behind the row at `from`, which starts the group itself, and stops at the next
// start of this level or one further out. With first_ 0 and starts 0, 2, 1, 3, the group of level
// 1 from 0 ends at 2, that of level 2 at 1. The last group ends with the list. `from` must be the
// position of a row, not the end.
int ListColumns::groupEnd(int from, int level) const
{
    const auto next = std::find_if(groupStarts_.begin() + (from - first_) + 1, groupStarts_.end(),
                                   [level](int starting) { return starting <= level; });
    return first_ + static_cast<int>(next - groupStarts_.begin());
}

void ListColumns::fit(const Setting& setting)
{
    std::vector<ColumnNeed> needs(list_.slotCount, {.natural = padding, .least = padding});
    std::vector<Survey> surveys;
    const Style head = headStyle(style_);
    const double headPadding = padding + 0.1;
    for (const ListColumn& column : list_.columns) {
        const Survey& found = surveys.emplace_back(survey(static_cast<int>(surveys.size()), setting));
        // A column over several slots takes the room they get and asks for none. It is surveyed
        // all the same, so that surveys[i] belongs to column i.
        if (column.span > 1)
            continue;
        ColumnNeed& need = needs[column.slot];
        const double given = column.width.within(width_);
        const double word = longestWord(column.head, head) + headPadding;
        // Texts under a given width wrap, so their full width is not asked for: given 20, a head
        // word of 15 and texts of 60 make 20. Numbers of 30 would make 30.
        const double natural = std::max({given, word, given > 0 && found.hasText ? 0 : found.widest});
        need.natural = std::max(need.natural, natural);
        need.least = std::max({need.least, word, found.hasText ? std::min(natural, narrowestText) : found.widest});
        need.comfortable = std::max(
            {need.comfortable, textWidth(column.head, head) + headPadding, found.hasAmounts ? usualAmount : 0});
        need.fixed |= given > 0;
        // Text takes spare room unless a column in the slot has a width given. Texts no wider than
        // the padding are empty and tell nothing of the room needed, so their column stretches
        // too.
        need.stretches = !need.fixed &&
                         (need.stretches || (found.hasText && (found.widest > widestCode || found.widest <= padding)));
    }
    // This waits for all columns of a slot, since a later one can still raise the natural width or
    // fix it.
    for (ColumnNeed& need : needs)
        need.comfortable = need.fixed ? need.natural : std::max(need.comfortable, need.natural);

    const auto [widths, scale] = fitColumns(needs, width_, 2 * sidePadding);
    scale_ = scale;
    for (int i = 0; i < std::ssize(columns_); ++i) {
        const auto slot = widths.begin() + list_.columns[i].slot;
        Fitted& fitted = columns_[i];
        fitted.left = std::accumulate(widths.begin(), slot, left_);
        fitted.width = std::accumulate(slot, slot + list_.columns[i].span, 0.0);
        const Style own = styleOf(i, style_, setting.scope);
        const bool isCode = list_.columns[i].value.format.over(own.format).notation == Format::Notation::ZeroFilled;
        fitted.align = own.align != Align::Natural        ? own.align
                       : surveys[i].hasNumbers && !isCode ? Align::Right
                                                          : Align::Left;
        // The font shrinks with the scale, the padding of a cell does not.
        fitted.grows = surveys[i].hasBreaks ||
                       (surveys[i].hasText && (surveys[i].widest - padding) * scale + padding > fitted.width);
    }
}

Value ListColumns::valueOf(int column, const Scope& scope) const
{
    if (!list_.columns[column].running)
        return list_.columns[column].value(scope);
    const Cursor& cursor = scope.cursors[list_.source];
    return cursor.hasRow() ? columns_[column].balances[cursor.at - first_] : Decimal();
}

/// A value shows again when its group, or such a column to its left, has changed.
bool ListColumns::isRepeated(int column, const Scope& scope) const
{
    // The first row of the list starts level 0 and so returns here. The step back below therefore
    // has a row to go to.
    if (list_.columns[column].repeats || groupStart(scope.cursors[list_.source].at) < std::ssize(list_.levels))
        return false;
    Scope before = scope;
    --before.cursors[list_.source].at;
    // Columns to the left count too: the same number under another date is shown again.
    for (int i = 0; i <= column; ++i)
        if (!list_.columns[i].repeats && valueOf(i, before) != valueOf(i, scope))
            return false;
    return true;
}

Style ListColumns::styleOf(int column, const Style& around, const Scope& scope) const
{
    Style style = around.inherited();
    style.frame.sides = style.grid ? AllSides : 0;
    return list_.columns[column].styling.applied(style, scope);
}

// The font is scaled here, so callers pass unscaled styles; one scaled before would shrink twice.
Box ListColumns::cell(int column, const Shown& content, const Style& style) const
{
    Style set = style;
    set.size *= scale_;
    if (set.align == Align::Natural)
        set.align = columns_[column].align;
    return textBox(content, set, columns_[column].left, columns_[column].width);
}

Box ListColumns::frameBox(const Style& style, double height) const
{
    return {.rect = {left_, 0, width_, height}, .style = style, .isCell = false};
}

std::shared_ptr<const Strip> ListColumns::heads() const
{
    const auto hasHead = [](const ListColumn& column) { return !column.head.isEmpty(); };
    if (!list_.showsHeads || std::none_of(list_.columns.begin(), list_.columns.end(), hasHead))
        return {};

    Style style = headStyle(style_);
    style.frame = {.sides = quint8(style.grid ? AllSides : 0), .shade = lightShade};
    if (list_.lineCount > 1)
        style.verticalAlign = VerticalAlign::Top;

    Boxes overs, heads;
    std::vector<bool> covered;
    QString over;
    for (int i = 0; i < std::ssize(columns_); ++i) {
        const ListColumn& column = list_.columns[i];
        if (column.line > 0)
            continue;
        QString head = column.head;
        for (int below = i + 1; below < std::ssize(columns_) && list_.columns[below].line > 0; ++below)
            head += u'\n' + list_.columns[below].head;
        heads.push_back(cell(i, {head}, style));
        covered.push_back(!column.over.isEmpty());
        // Neighbours with the same `over` share one box, drawn out to the right: A, A, none, A
        // gives two boxes, the first over two columns.
        if (covered.back() && column.over == over)
            overs.back().rect.setRight(heads.back().rect.right());
        else if (covered.back())
            overs.push_back({heads.back().rect, heads.back().style, column.over});
        over = column.over;
    }
    for (Box& box : overs) {
        box.style.align = Align::Center;
        box.style.frame.sides = style.grid ? AllSides : LeftSide | BottomSide;
        box.style.frame.pen = style.grid ? thinPen : hairPen;
        box = textBox({box.text}, box.style, box.rect.left(), box.rect.width());
    }

    Strip strip{.role = Band::Role::ColumnHeads};
    // Both go in as copies, since their sizes are needed below to find the boxes in the strip.
    addLine(strip, overs);
    addLine(strip, heads);
    // The head of a column without an `over` is drawn up to the top, so it fills both lines.
    for (std::size_t i = 0; i < heads.size(); ++i)
        if (!covered[i])
            strip.boxes[overs.size() + i].rect.setTop(0);
    strip.boxes.push_back(frameBox({.frame = {.sides = TopSide | BottomSide}}, strip.height));
    return std::make_shared<const Strip>(std::move(strip));
}

// Gives the height that row() will have, without setting the whole row where it can: if each
// column that may grow needs one line here, the plain height holds. Setting the row as first on
// its page affects its texts, not its height.
double ListColumns::rowHeight(const Scope& scope) const
{
    bool plain = plainHeight_ > 0;
    for (int i = 0; plain && i < std::ssize(columns_); ++i) {
        if (columns_[i].grows) {
            const Style style = styleOf(i, style_, scope);
            plain =
                linesOf(cell(i, list_.columns[i].value.show(valueOf(i, scope), style.format), style).text).size() == 1;
        }
    }
    return plain ? plainHeight_ : row(scope, true).height;
}

Strip ListColumns::row(const Scope& scope, bool firstOnPage) const
{
    Style look = style_;
    // Rows of several lines would run into each other.
    if (list_.lineCount > 1 && !look.grid)
        look.frame = {.sides = BottomSide, .pen = hairPen};
    look = list_.rowStyling.applied(look, scope);

    Strip strip;
    strip.boxes.reserve(columns_.size() + 1);
    for (int line = 0; line < list_.lineCount; ++line) {
        Boxes cells;
        for (int i = 0; i < std::ssize(columns_); ++i) {
            if (list_.columns[i].line != line)
                continue;
            const Style style = styleOf(i, look, scope);
            cells.push_back(cell(i, list_.columns[i].value.show(valueOf(i, scope), style.format), style));
            // The text is cleared after the box was set, so a hidden repetition leaves the row as
            // high as rowHeight() said.
            if (!firstOnPage && isRepeated(i, scope))
                cells.back().text.clear();
        }
        addLine(strip, std::move(cells));
    }
    if (look.frame.isVisible())
        strip.boxes.push_back(frameBox(look, strip.height));
    return strip;
}

// A cell that the line itself gives comes before any sum. Otherwise a line with sums shows the
// column's total or, for a running column, the balance after the last row of the group.
std::optional<Shown> ListColumns::lineCell(const GroupLine& line, int index, const Scope& scope, int level,
                                           const Format& format) const
{
    const ListColumn& column = list_.columns[index];
    if (const auto given = line.cells.find(index); given != line.cells.end()) {
        // A value that is no field has the decimals of its column.
        Expression content = given->second;
        content.decimals = std::max(content.decimals, column.value.decimals);
        return content.show(content(scope), column.value.format.over(format));
    }
    // A group further out than `per` holds several balances that started anew, so none speaks for
    // it: with per 1 the line of level 0 stays empty here, while levels 1 and 2 are filled.
    if (!line.sums || !column.total || (column.running && level < column.per))
        return {};
    if (!column.running)
        return column.total.show(column.total(scope), format);

    const Cursor& cursor = scope.cursors[list_.source];
    const Decimal start = column.start ? column.start(scope).toNumber() : 0;
    return column.value.show(cursor.hasRow() ? columns_[index].balances[cursor.to - 1 - first_] : start, format);
}

Strip ListColumns::groupLine(const GroupLine& line, const Scope& scope, int level, const Style& look) const
{
    std::vector<Boxes> lines(std::max(list_.lineCount, 1));
    double labelWidth = width_;
    for (int i = 0; i < std::ssize(columns_); ++i) {
        Style style = styleOf(i, look, scope);
        style.verticalAlign = VerticalAlign::Bottom;
        const auto content = lineCell(line, i, scope, level, style.format);
        // In a grid, columns behind the first filled cell get empty cells so that the lines go on;
        // those before it leave their room to the label.
        const bool afterLabel = labelWidth < width_ || list_.columns[i].line > 0;
        if (content || (afterLabel && style.grid))
            lines[list_.columns[i].line].push_back(cell(i, content.value_or(Shown()), style));
        if (content && list_.columns[i].line == 0)
            labelWidth = std::min(labelWidth, columns_[i].left - left_);
    }

    Strip strip{.role = Band::Role::ListRow};
    Style labelStyle = look.inherited();
    labelStyle.size *= scale_;
    labelStyle.frame = {.sides = quint8(look.grid ? AllSides : 0), .pad = look.frame.pad, .indent = look.frame.indent};
    if (const QString label = line.text.text(scope); !label.isEmpty()) {
        // The label goes beside the cells if it fits or has shortestLabel to wrap in. One that
        // needs 50 stays with 35 of room, but with 20 it gets a line of its own above, over the
        // full width.
        if (labelWidth >= std::min(shortestLabel, textWidth(label, labelStyle) + padding))
            lines.front().insert(lines.front().begin(), textBox({label}, labelStyle, left_, labelWidth));
        else
            addLine(strip, {textBox({label}, labelStyle, left_, width_)});
    }
    for (Boxes& cells : lines)
        addLine(strip, std::move(cells));

    Style frame = look;
    frame.frame.sides |= look.grid ? AllSides : 0;
    strip.boxes.push_back(frameBox(frame, strip.height));
    return strip;
}

} // namespace obrix::report

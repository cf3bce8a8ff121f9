/*
 * Lays out a tree of blocks as a sequence of strips, each a height with the boxes placed in it. A
 * block whose condition holds gets its own setting, derived from its parent's, and then either
 * adds its children's strips to the same sequence or becomes a single strip. Rows and framed
 * blocks take the second way, and recursion through their cells and contents ends at texts and
 * pictures. Box places are relative to the top of their strip, so nested boxes are shifted when an
 * outer block takes them in.
 */
#include "framework/report/block_flow.h"

#include "framework/report/list_flow.h"

#include <QImage>

namespace obrix::report {
namespace {

using Kind = Block::Kind;

constexpr double usualPictureHeight = 20;

/// The setting of a block's own content.
Setting inside(const Block& block, Setting setting, bool isCell)
{
    setting.style = setting.style.inherited();
    // This must come before the cell branch, which switches the grid off. A cell of a grid thus
    // gets the frame itself, and the texts inside it do not get another. The widths and gap of the
    // outer row are dropped as well, so that a nested row does not take them over.
    if (setting.style.grid && (isCell || block.kind == Kind::Text))
        setting.style.frame.sides = AllSides;
    if (isCell) {
        setting.style.grid = false;
        setting.widths.clear();
        setting.gap = 0;
    }
    // The block's own styling comes last and so works on top of the grid's frame.
    setting.style = block.styling.applied(setting.style, setting.scope);
    if (!block.widths.empty())
        setting.widths = block.widths;
    if (block.gap > 0)
        setting.gap = block.gap;
    return setting;
}

/// The width of each cell of a row. Cells without one share what is left; too wide a row is narrowed as a whole.
std::vector<double> cellWidths(const Blocks& cells, const Setting& setting)
{
    // Slots are the columns, and ends holds for each cell the slot after its last one: spans 1, 2,
    // 1 give 1, 3, 4. A cell's own width replaces the column's only when it spans a single slot.
    std::vector<Width> slots = setting.widths;
    std::vector<std::size_t> ends;
    for (const Block& cell : cells) {
        const std::size_t first = ends.empty() ? 0 : ends.back();
        ends.push_back(first + cell.span);
        slots.resize(std::max(slots.size(), ends.back()));
        if (cell.span == 1 && cell.width.within(setting.width) > 0)
            slots[first] = cell.width;
    }
    // The last cell takes all remaining slots. There must be at least one cell, which rowOf sees
    // to.
    ends.back() = slots.size();

    const double room = setting.width - setting.gap * static_cast<double>(slots.size() - 1);
    double given = 0;
    int open = 0;
    for (const Width& slot : slots) {
        given += slot.within(room);
        open += slot.within(room) == 0;
    }
    // Open slots get at least 5 each, even if nothing is left. With a room of 100, widths 60 and
    // 50 and one open slot, the share is 5 and the scale 100 / 115, so the three shrink to about
    // 52.2, 43.5 and 4.3.
    const double share = open > 0 ? std::max((room - given) / open, 5.0) : 0;
    const double scale = std::min(1.0, room / (given + share * open));

    std::vector<double> widths;
    std::size_t slot = 0;
    for (const std::size_t end : ends) {
        // Starting at minus one gap leaves only the gaps between the spanned slots: 30 and 20 with
        // a gap of 2 make 52. The slot counter runs on from cell to cell.
        double& width = widths.emplace_back(-setting.gap);
        for (; slot < end; ++slot)
            width += setting.gap + scale * (slots[slot].within(room) > 0 ? slots[slot].within(room) : share);
    }
    return widths;
}

Strip boxed(const Block& block, const Setting& setting, bool isCell);

Strip rowOf(const Block& row, const Setting& setting, double leastHeight)
{
    Strip strip{.height = leastHeight};
    if (row.children.empty())
        return strip;

    const auto widths = cellWidths(row.children, setting);
    std::vector<Strip> cells;
    Setting place = setting;
    for (const Block& cell : row.children) {
        place.width = widths[cells.size()];
        // A cell whose condition fails is replaced by an empty block but keeps its width and
        // setting, so the cells after it stay in their columns.
        cells.push_back(boxed(cell.condition.holds(setting.scope) ? cell : Block(), inside(cell, place, true), true));
        strip.height = std::max(strip.height, cells.back().height);
        place.left += place.width + setting.gap;
    }
    // A second pass, because the row's height is known only once every cell has been laid out.
    for (Strip& cell : cells) {
        cell.boxes.front().rect.setHeight(strip.height);
        strip.boxes.insert(strip.boxes.end(), cell.boxes.begin(), cell.boxes.end());
    }
    return strip;
}

Box pictureBox(const Block& block, const Setting& setting)
{
    return {.rect = {setting.left, 0, setting.width, block.height > 0 ? block.height : usualPictureHeight},
            .style = setting.style,
            .picture = block.picture};
}

Box paragraphBox(const Block& block, const Setting& setting, bool isCell)
{
    const Shown content = block.text.show(block.text(setting.scope), setting.style.format);
    Style style = setting.style;
    // Amounts go to the right only in cells, and only when no alignment was chosen.
    if (style.align == Align::Natural && isCell && content.kind == Shown::Kind::Amount)
        style.align = Align::Right;
    return textBox(content, style, setting.left, setting.width);
}

void flowContent(const Block& block, const Setting& setting, Strips& strips)
{
    if (block.kind == Kind::List)
        flowList(*block.list, setting, strips);
    else
        flow(block.children, setting, strips);
}

/// A block as one strip. Its first box is the block's own, which a row stretches to its height.
Strip boxed(const Block& block, const Setting& setting, bool isCell)
{
    if (block.kind == Kind::Text || block.kind == Kind::Picture) {
        Box box = block.kind == Kind::Text ? paragraphBox(block, setting, isCell) : pictureBox(block, setting);
        box.rect.setHeight(std::max(box.rect.height(), block.height));
        return {.height = box.rect.height(), .boxes = {box}};
    }

    const Frame& frame = setting.style.frame;
    Setting within = setting;
    // The padding is taken on both sides, the indent on the left only: with width 100, pad 2 and
    // indent 5 the content starts 7 further in and is 91 wide.
    within.left += frame.pad + frame.indent;
    within.width -= 2 * frame.pad + frame.indent;
    within.style = setting.style.inherited();
    Strip content;
    if (block.kind == Kind::Row) {
        // The row gets the height inside the padding, so its cells fill a block of fixed height.
        // Without a height this is zero or less, and adding the padding back below evens it out.
        content = rowOf(block, within, block.height - 2 * frame.pad);
    } else {
        Strips strips;
        flowContent(block, within, strips);
        content = merged(strips);
    }

    Strip strip{.height = std::max(content.height + 2 * frame.pad, block.height), .boxes = content.boxesAt(frame.pad)};
    // The block's own box goes in front of its content, where rowOf expects the one to stretch.
    strip.boxes.insert(
        strip.boxes.begin(),
        {.rect = {setting.left, 0, setting.width, strip.height}, .style = setting.style, .isCell = false});
    return strip;
}

// The line is the bottom edge of a box 1 high in a strip 2 high, so it runs through the middle.
// The setting is a copy, since its frame is changed.
Strip ruleOf(Setting setting)
{
    constexpr double air = 1;
    setting.style.frame.sides = BottomSide;
    return {.height = 2 * air, .boxes = {{.rect = {setting.left, 0, setting.width, air}, .style = setting.style}}};
}

// True when nothing holds the block together: no frame, padding, indent, fixed height or wish to
// be kept whole. Its children can then stand as strips of their own.
bool flowsFreely(const Block& block, const Frame& frame)
{
    return !block.keep && block.height == 0 && !frame.isVisible() && frame.pad == 0 && frame.indent == 0;
}

// Expects the setting already derived for this block. A free stack or list returns early, because
// its children's strips are added, with their cursors, by their own calls.
void flowBlock(const Block& block, const Setting& setting, Strips& strips)
{
    const bool free = flowsFreely(block, setting.style.frame);
    Strip strip;
    if (block.kind == Kind::Space)
        strip = {.kind = Strip::Kind::Space, .height = block.height};
    else if (block.kind == Kind::Fill)
        strip.kind = Strip::Kind::Fill;
    else if (block.kind == Kind::PageBreak)
        strip.kind = Strip::Kind::NewPage;
    else if (block.kind == Kind::Rule)
        strip = ruleOf(setting);
    else if (free && (block.kind == Kind::Stack || block.kind == Kind::List))
        return flowContent(block, setting, strips);
    else
        strip = boxed(block, setting, false);

    // The blank line of an address closes up.
    if (free && block.kind == Kind::Text && strip.boxes.front().text.isEmpty())
        return;
    strip.cursor = setting.scope.cursors.front();
    strips.push_back(std::move(strip));
}

} // namespace

void flow(const Blocks& blocks, const Setting& setting, Strips& strips)
{
    // The condition is checked in the parent's scope before any setting is derived, and a block
    // that fails it leaves no strip at all, unlike a cell in a row.
    for (const Block& block : blocks)
        if (block.condition.holds(setting.scope))
            flowBlock(block, inside(block, setting, false), strips);
}

Strip flowTogether(const Blocks& blocks, const Setting& setting)
{
    Strips strips;
    flow(blocks, setting, strips);
    return merged(strips);
}

} // namespace obrix::report

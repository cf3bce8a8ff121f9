/*
 * Turns the freely placed boxes of a sheet into tables. gridsOf() groups the bands, and for each
 * group a GridBuilder collects the edges of the boxes, merges those that nearly coincide and fills
 * the fields between them with the boxes that cover them. Frames around other boxes own no field;
 * their lines and shade pass to the cells inside. The builder points into the bands, so the sheet
 * must outlive it.
 */
#include "framework/report/cell_grid.h"

#include <span>

namespace obrix::report {
namespace {

/// Edges closer than this are one.
constexpr double sameEdge = 0.15;

// Of edges that nearly coincide the smallest stays: 10 and 10.1 leave 10. edgeAt() relies on this
// when it looks downwards.
std::vector<double> distinct(std::vector<double> edges)
{
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end(), [](double a, double b) { return b - a < sameEdge; }),
                edges.end());
    return edges;
}

int edgeAt(const std::vector<double>& edges, double position)
{
    return static_cast<int>(std::upper_bound(edges.begin(), edges.end(), position + 1e-9) - edges.begin()) - 1;
}

/// Gives a cell the shade of a frame around it, and the lines of that frame which it touches.
void takeFrame(Box& cell, const Box& around)
{
    const QRectF &own = cell.rect, &outer = around.rect;
    if (!outer.adjusted(-sameEdge, -sameEdge, sameEdge, sameEdge).contains(own))
        return;
    const auto touches = [](double a, double b, Side side) { return std::abs(a - b) < sameEdge ? side : 0; };
    const int sides =
        around.style.frame.sides &
        (touches(own.left(), outer.left(), LeftSide) | touches(own.top(), outer.top(), TopSide) |
         touches(own.right(), outer.right(), RightSide) | touches(own.bottom(), outer.bottom(), BottomSide));
    Frame& frame = cell.style.frame;
    // Must be asked before the sides are merged: a cell with lines of its own keeps its pen.
    if (sides && !frame.sides)
        frame.pen = around.style.frame.pen;
    frame.sides |= sides;
    frame.shade = frame.shade ? frame.shade : around.style.frame.shade;
}

class GridBuilder {
public:
    // The sides of the area are edges from the start, so a grid spans at least its full width even
    // if the boxes do not.
    GridBuilder(std::span<const Band> bands, const QRectF& area) : xs_{area.left(), area.right()}
    {
        for (const Band& band : bands) {
            for (const Box& box : band.boxes) {
                if (!box.isCell && !box.style.frame.isVisible())
                    continue;
                (box.isCell ? cells_ : frames_).push_back(&box);
                xs_.insert(xs_.end(), {box.rect.left(), box.rect.right()});
                ys_.insert(ys_.end(), {box.rect.top(), box.rect.bottom()});
                if (band.role == Band::Role::ColumnHeads)
                    headsEnd_ = std::max(headsEnd_, box.rect.bottom());
            }
        }
        xs_ = distinct(xs_);
        ys_ = distinct(ys_);
    }

    // Ask this first: top(), bottom() and grid() need at least two horizontal edges.
    bool isEmpty() const { return ys_.size() < 2; }
    double top() const { return ys_.front(); }
    double bottom() const { return ys_.back(); }

    CellGrid grid() const
    {
        // Says for each field which box covers it, or null where the page is blank. Where boxes
        // overlap, the earlier one keeps the field.
        std::vector<std::vector<const Box*>> owners(ys_.size() - 1, std::vector<const Box*>(xs_.size() - 1));
        for (const Box* box : cells_)
            for (int y = edgeAt(ys_, box->rect.top()); y < edgeAt(ys_, box->rect.bottom()); ++y)
                for (int x = edgeAt(xs_, box->rect.left()); x < edgeAt(xs_, box->rect.right()); ++x)
                    owners[y][x] = owners[y][x] ? owners[y][x] : box;

        CellGrid grid;
        for (const double x : xs_)
            grid.edges.push_back(x - xs_.front());
        for (int y = 0; y < std::ssize(owners); ++y)
            grid.rows.push_back(row(owners[y], y));
        return grid;
    }

private:
    CellGrid::Row row(const std::vector<const Box*>& owners, int y) const
    {
        CellGrid::Row row{ys_[y + 1] - ys_[y], ys_[y + 1] < headsEnd_ + sameEdge};
        // Steps over the columns that the last cell spans, so each field of the row belongs to
        // exactly one cell.
        for (int x = 0; x < std::ssize(owners); x += row.cells.back().columns) {
            const Box* owner = owners[x];
            CellGrid::Cell& cell = row.cells.emplace_back(CellGrid::Cell{.column = x});
            if (owner) {
                cell.box = *owner;
                while (x + cell.columns < std::ssize(owners) && owners[x + cell.columns] == owner)
                    ++cell.columns;
                // Counts from this row down. A box over three rows yields 3 in its first row, then
                // 2 and 1, the latter two marked as continuing.
                cell.rows = edgeAt(ys_, owner->rect.bottom()) - y;
                cell.continues = edgeAt(ys_, owner->rect.top()) < y;
            } else {
                cell.box.rect = {QPointF(xs_[x], ys_[y]), QPointF(xs_[x + 1], ys_[y + 1])};
            }
            for (const Box* frame : frames_)
                takeFrame(cell.box, *frame);
        }
        return row;
    }

    std::vector<const Box*> cells_;
    std::vector<const Box*> frames_;
    std::vector<double> xs_;
    std::vector<double> ys_;
    double headsEnd_ = 0;
};

} // namespace

std::vector<CellGrid> gridsOf(const Sheet& sheet)
{
    std::vector<CellGrid> grids;
    double bottom = sheet.area.top();
    for (auto first = sheet.bands.begin(); first != sheet.bands.end();) {
        auto end = first + 1;
        // List rows join the heads or the row before them, while new heads start a new grid. Free,
        // heads, row, row, heads, row make three grids.
        while (first->role != Band::Role::Free && end != sheet.bands.end() && end->role == Band::Role::ListRow)
            ++end;
        if (const GridBuilder builder({first, end}, sheet.area); !builder.isEmpty()) {
            grids.push_back(builder.grid());
            grids.back().spaceAbove = std::max(0.0, builder.top() - bottom);
            bottom = builder.bottom();
        }
        first = end;
    }
    return grids;
}

} // namespace obrix::report

/*
 * Turns a list into a run of strips: headings, rows, totals and the space between groups. The rows
 * are chosen and sorted first, then marked with the groups they start, then measured by
 * ListColumns; after that addGroup() walks the levels inwards from level 0, the whole list. The
 * methods share the cursor in setting_.scope, so it must stand on the right group before a heading
 * or total is set. The boxes of a row are made later, on demand, and hold the columns and the
 * scope by shared pointer.
 */
#include "framework/report/list_flow.h"

#include "framework/report/list_columns.h"

namespace obrix::report {
namespace {

constexpr double airAfterGroup = 1.8;

std::vector<Value> keysOf(const std::vector<Expression>& keys, const Scope& scope)
{
    std::vector<Value> values;
    for (const Expression& key : keys)
        values.push_back(key(scope));
    return values;
}

/// The cursor over the rows that the list shows, in its order.
Cursor chosenRows(const List& list, Scope scope)
{
    Cursor& cursor = scope.cursors[list.source];
    cursor.at = cursor.from;
    if (!list.where && list.sort.empty())
        return cursor;

    std::vector<std::pair<std::vector<Value>, int>> chosen;
    for (; cursor.hasRow(); ++cursor.at)
        if (list.where.holds(scope))
            chosen.emplace_back(keysOf(list.sort, scope), cursor.row());
    // Only the keys are compared, so rows with equal keys stay in their former order: keys 3, 1, 3
    // of rows 10, 11, 12 give 11, 10, 12.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    auto order = std::make_shared<std::vector<int>>();
    for (const auto& each : chosen)
        order->push_back(each.second);
    return {.order = order, .to = static_cast<int>(order->size())};
}

// Gives for each row the outermost level whose keys differ from the row before, or the count of
// levels. With three levels, a change at level 2 alone gives 2, one at levels 1 and 2 gives 1,
// none gives 3. Only neighbours are compared: keys A, A, B, A make three groups.
std::vector<int> groupStarts(const List& list, Scope scope)
{
    const auto levels = static_cast<int>(list.levels.size());
    std::vector<int> starts;
    std::vector<std::vector<Value>> current(levels);
    for (Cursor& cursor = scope.cursors[list.source]; cursor.hasRow(); ++cursor.at) {
        int outermost = levels;
        // The loop does not stop at the first change, since `current` has to be brought up to date
        // at each level.
        for (int level = levels - 1; level > 0; --level) {
            if (auto keys = keysOf(list.levels[level].by, scope); keys != current[level]) {
                current[level] = std::move(keys);
                outermost = level;
            }
        }
        starts.push_back(starts.empty() ? 0 : outermost);
    }
    return starts;
}

class ListFlow {
public:
    ListFlow(const List& list, const Setting& setting, Strips& strips) : list_(list), setting_(setting), strips_(strips)
    {
        cursor() = chosenRows(list, setting.scope);
        whole_ = cursor();
        // ListColumns keeps a reference to the list, and rows make their boxes later, so the list
        // must outlive the strips.
        columns_ = std::make_shared<ListColumns>(list, setting_, groupStarts(list, setting_.scope));
        heads_ = columns_->heads();
        setting_.style = setting.style.inherited();
    }

    void addGroup(int level, int from, int to)
    {
        const Group& group = list_.levels[level];
        const auto outerHeadings = headings_;
        standOn(from, to);
        if (group.paging != Group::Paging::Flowing)
            add({group.paging == Group::Paging::NewPage ? Strip::Kind::NewPage : Strip::Kind::OwnNumbers});
        // Taken after the paging strip, so that keepsWithNext is set on the introduction and the
        // headings alone.
        const std::size_t start = strips_.size();
        flow(group.before, setting_, strips_);
        const bool headed = addHeadings(level);
        for (std::size_t i = start; i < strips_.size(); ++i)
            strips_[i].keepsWithNext = from < to;

        if (from == to)
            addEmptyNote();
        else if (level + 1 == std::ssize(list_.levels))
            addRows(from, to);
        else
            addSubgroups(level + 1, from, to);

        // Rows and inner groups have moved the cursor, and the totals need the whole group again.
        standOn(from, to);
        // A list without rows says so, and has no sums of nothing under it.
        const bool totalled = from < to && addTotals(level);
        // Totals still carry the headings of this group; what follows it must not.
        headings_ = outerHeadings;
        flow(group.after, setting_, strips_);
        if (level > 0 && !setting_.style.grid && group.after.empty() && (headed || (totalled && !totalIsRow(level))))
            add({.kind = Strip::Kind::Space, .height = airAfterGroup});
    }

    void addAll() { addGroup(0, whole_.from, whole_.to); }

private:
    Cursor& cursor() { return setting_.scope.cursors[list_.source]; }
    void standOn(int from, int to) { cursor() = {whole_.order, from, from, to}; }

    /// Without its rows, the total of an innermost group is itself a row of the list.
    bool totalIsRow(int level) const
    {
        return level > 0 && level + 1 == std::ssize(list_.levels) && list_.showsRow.neverHolds();
    }
    void add(Strip strip)
    {
        strip.heads = heads_;
        strip.headings = headings_;
        strip.cursor = setting_.scope.cursors.front();
        strips_.push_back(std::move(strip));
    }

    void addSubgroups(int level, int from, int to)
    {
        while (from < to) {
            const int end = columns_->groupEnd(from, level);
            addGroup(level, from, end);
            from = end;
        }
    }

    Strip lineOf(const GroupLine& line, int level, const Style& look) const
    {
        return columns_->groupLine(line, setting_.scope, level, line.styling.applied(look, setting_.scope));
    }

    /// Gives whether a line was added.
    bool addHeadings(int level)
    {
        // Starts from a copy of the outer headings, so a group of level 2 repeats that of level 1
        // above its own. headings_ is replaced after the loop: the heading lines themselves carry
        // only the outer ones, and a page that begins with them does not show them twice.
        Strips repeated = headings_ ? *headings_ : Strips();
        bool first = true;
        for (const GroupLine& line : list_.levels[level].heads) {
            if (!line.condition.holds(setting_.scope))
                continue;
            Style look = setting_.style;
            look.bold |= line.cells.empty() || (first && level > 0);
            look.italic |= line.cells.empty() && level > 2;
            add(lineOf(line, level, look));
            // Amounts, such as an opening balance, would mislead at the top of a later page.
            if (first && level > 0 && line.cells.empty() && !line.sums) {
                repeated.push_back(strips_.back());
                repeated.back().headings.reset();
            }
            first = false;
        }
        if (!repeated.empty())
            headings_ = std::make_shared<const Strips>(std::move(repeated));
        return !first;
    }

    void addRows(int from, int to)
    {
        // One copy serves all rows of the group; each row puts its own position into a further
        // copy when its boxes are made.
        const auto scope = std::make_shared<const Scope>(setting_.scope);
        for (int at = from; at < to; ++at) {
            if (const int count = whole_.to - whole_.from; at % 256 == 0)
                setting_.progress(count + at - whole_.from, 2 * count);
            cursor().at = at;
            // Unlike a row dropped by `where`, one hidden here has still counted in the running
            // balances and column widths.
            if (!list_.showsRow.holds(setting_.scope))
                continue;
            if (!list_.columns.empty()) {
                const auto boxes = [columns = columns_, scope, source = list_.source, at](bool firstOnPage) {
                    Scope row = *scope;
                    row.cursors[source].at = at;
                    return columns->row(row, firstOnPage).boxes;
                };
                // The height is needed now, while the boxes wait until it is known whether the row
                // comes first on its page.
                add({.role = Band::Role::ListRow, .height = columns_->rowHeight(setting_.scope), .makeBoxes = boxes});
            }
            if (!list_.detail.empty())
                addDetail();
        }
    }

    void addDetail()
    {
        Strips detail;
        flow(list_.detail, setting_, detail);
        if (!list_.columns.empty() && !detail.empty())
            strips_.back().keepsWithNext = true;
        for (Strip& strip : detail) {
            // Strips of a nested list bring their own column heads and keep them; the others get
            // those of this list.
            if (strip.heads || !heads_)
                strips_.push_back(std::move(strip));
            else
                add(std::move(strip));
        }
    }

    /// Even without a note this brings the column heads onto the page.
    void addEmptyNote()
    {
        Style look = setting_.style;
        look.italic = true;
        if (!list_.columns.empty() || list_.emptyText)
            add(lineOf({.text = list_.emptyText}, 0, look));
    }

    /// Gives whether a line was added.
    bool addTotals(int level)
    {
        bool first = true;
        for (const GroupLine& line : list_.levels[level].totals) {
            if (!line.condition.holds(setting_.scope))
                continue;
            Style look = setting_.style;
            if (!totalIsRow(level)) {
                look.bold = true;
                look.frame = {.sides = quint8(first ? TopSide : 0), .pen = level > 1 ? hairPen : thinPen};
                keepWithLastRow();
            }
            if (level == 0)
                look.frame = {.sides = TopSide | BottomSide, .shade = lightShade};
            add(lineOf(line, level, look));
            first = false;
        }
        return !first;
    }

    /// A total does not start a page alone.
    void keepWithLastRow()
    {
        // Spaces are marked as well, or the chain from the last row to the total would break at
        // them.
        for (auto strip = strips_.rbegin(); strip != strips_.rend(); ++strip) {
            strip->keepsWithNext = true;
            if (strip->kind != Strip::Kind::Space)
                return;
        }
    }

    const List& list_;
    Setting setting_;
    Strips& strips_;
    Cursor whole_;
    std::shared_ptr<const ListColumns> columns_;
    std::shared_ptr<const Strip> heads_;
    std::shared_ptr<const Strips> headings_;
};

} // namespace

void flowList(const List& list, const Setting& setting, Strips& strips)
{
    // The list needs at least one level, as addGroup() reads level 0 even when there are no rows.
    ListFlow(list, setting, strips).addAll();
}

} // namespace obrix::report

/*
 * Reads the layout node of a list into a List that can be flowed later. The list's source is
 * entered in names_ before the first expression is read and left after the last, so names in
 * between resolve against its rows first. Columns have to be read before the head and total lines,
 * because cells are matched against them and the default total line depends on which columns have
 * a total. The list's own lines form level 0, and the groups that are switched on follow in layout
 * order.
 */
#include "framework/report/layout_reader.h"

namespace obrix::report {
namespace {

// The result is in lower case because cell keys are lowered before they are compared with it. Of a
// full column the first key present wins: with both "name" and "field" given, cells must use
// "name".
QString nameOf(const LayoutNode& column)
{
    if (column.isScalar())
        return column.scalar.toLower();
    return (column["name"] ? column["name"] : column["running"] ? column["running"] : column["field"]).text().toLower();
}

// Works on the layout nodes, not on list.columns, so that columns left out by their condition are
// found as well. The name must come in lower case; columns under "below" are reached by recursion.
bool mentions(const LayoutNode& columns, const QString& name)
{
    const auto all = columns.flatItems();
    return std::any_of(all.begin(), all.end(), [&](const LayoutNode* column) {
        return nameOf(*column) == name || mentions((*column)["below"], name);
    });
}

/// Cells may name a column that its condition has left out, but not one that the list does not have.
void checkCells(const LayoutNode& group, const LayoutNode& columns)
{
    // The list's own node is checked here as well as its groups, since both keep their lines under
    // these keys.
    for (const char* key : {"head", "total"})
        for (const LayoutNode& line : group[key].items())
            for (const LayoutNode& cell : line["cells"].children)
                if (!mentions(columns, cell.key.toLower()))
                    cell.fail(QString("neznámý sloupec \"%1\"").arg(cell.key));
}

} // namespace

const QString LayoutReader::listKeys = "columns groups head total where sort when heads details detail empty";

std::shared_ptr<const List> LayoutReader::list(const LayoutNode& node, int source)
{
    auto list = std::make_shared<List>(List{.source = source});
    names_.enter(source);
    list->where = expression(node["where"]);
    for (const LayoutNode& key : node["sort"].items())
        list->sort.push_back(expression(key));

    std::vector<const LayoutNode*> groups;
    GroupLevels groupLevels;
    for (const LayoutNode* group : node["groups"].flatItems()) {
        group->allowKeys("by if head total page before after");
        // The calls of back() further down, here and in group(), rely on at least one key.
        if ((*group)["by"].items().empty())
            group->fail("skupině chybí klíč \"by\"");
        if (flag((*group)["if"], true))
            groups.push_back(group);
        // A group that is switched off gets the level of the nearest kept group before it. With
        // groups a, b and c, where b is off, the map holds a = 1, b = 1, c = 2, so a column
        // counted per b then counts per a. If the first group is off it gets 0, the whole list.
        groupLevels[(*group)["by"].items().back().text()] = static_cast<int>(groups.size());
    }
    addColumns(*list, node["columns"], groupLevels);

    checkCells(node, node["columns"]);
    list->levels.push_back(
        {.heads = groupLines(node["head"], *list, false), .totals = totals(node["total"], *list, {})});
    for (const LayoutNode* each : groups) {
        checkCells(*each, node["columns"]);
        // Pushed in the order of counting above, after the list's own level, so that the index in
        // levels equals the number in groupLevels.
        list->levels.push_back(group(*each, *list));
    }

    addConditionalStyles(list->rowStyling, node["when"]);
    list->showsHeads = flag(node["heads"], true);
    list->showsRow = expression(node["details"]);
    // Read while the source is still entered, so that the detail blocks can name fields of the row
    // being listed.
    list->detail = blocks(node["rows"] ? node["rows"] : node["detail"]);
    list->emptyText = text(node["empty"]);
    names_.leave();
    return list;
}

void LayoutReader::addColumns(List& list, const LayoutNode& node, const GroupLevels& groupLevels)
{
    for (const LayoutNode* first : node.flatItems()) {
        // Dropping the first column of a slot drops the columns below it too.
        if (expression((*first)["if"]).neverHolds())
            continue;
        std::vector<const LayoutNode*> lines = (*first)["below"].flatItems();
        lines.insert(lines.begin(), first);
        int line = 0;
        for (const LayoutNode* each : lines) {
            // Only this column goes; the line number is not used up, so the columns under it move
            // up without a gap.
            if (expression((*each)["if"]).neverHolds())
                continue;
            ListColumn& added = list.columns.emplace_back(column(*each, groupLevels));
            added.slot = list.slotCount;
            added.line = line++;
            if (added.line == 0)
                added.span = 1;
        }
        list.lineCount = std::max(list.lineCount, line);
        ++list.slotCount;
    }
    // Spans can be clipped only once the number of slots is final. In a list of 5 slots, a span of
    // 4 starting in slot 3 becomes 2.
    for (ListColumn& column : list.columns)
        column.span = std::min(column.span, list.slotCount - column.slot);
}

ListColumn LayoutReader::column(const LayoutNode& node, const GroupLevels& groupLevels) const
{
    if (node.isScalar())
        return {.name = nameOf(node), .value = value(node)};

    node.allowKeys("field text running start per name head over width sum repeat if below span " + styleKeys);
    ListColumn column{.name = nameOf(node),
                      .head = caption(node["head"]),
                      .over = caption(node["over"]),
                      .styling = styling(node),
                      .width = width(node["width"]),
                      .repeats = flag(node["repeat"], true),
                      .running = bool(node["running"]),
                      .start = expression(node["start"])};
    // A fixed or composed text takes precedence over a running value or a field.
    column.value = node["text"] ? text(node["text"]) : value(node[column.running ? "running" : "field"]);
    // The condition and the sum below need an expression to work on, even when the column names
    // nothing to show.
    if (!column.value)
        column.value = Expression::of("");
    // Columns whose condition never holds were dropped by addColumns, so only a condition that can
    // change from row to row is built in. This comes before the sum, which therefore adds up the
    // value as the condition leaves it.
    if (const Expression condition = expression(node["if"]); condition && !condition.constant)
        column.value = choice(condition, column.value, Expression::of({}));
    if (node["span"])
        column.span = static_cast<int>(node["span"].number(1, 99));
    // The keys and values of the map come in the same order, so the position among the keys picks
    // the matching level.
    if (node["per"])
        column.per = groupLevels.values()[node["per"].oneOf(groupLevels.keys())];

    // "true" adds up the column's own value over the rows of the list being read; other content is
    // an expression that gives the total itself.
    if (const auto& sum = node["sum"]; sum.text() == "true")
        column.total = sumOf(column.value, names_.innermostSource());
    else if (sum && !sum.isOff())
        column.total = value(sum);
    return column;
}

Group LayoutReader::group(const LayoutNode& node, const List& list)
{
    Group group;
    for (const LayoutNode& key : node["by"].items())
        group.by.push_back(value(key));
    // The position in the choices decides: "restart" is 0 and gives the group its own page
    // numbers, while "new" and "true" only start a page.
    if (node["page"] && !node["page"].isOff())
        group.paging =
            node["page"].oneOf({"restart", "new", "true"}) == 0 ? Group::Paging::OwnNumbers : Group::Paging::NewPage;
    group.before = blocks(node["before"]);
    group.heads = groupLines(node["head"], list, false);
    group.totals = totals(node["total"], list, group.by.back());
    group.after = blocks(node["after"]);
    return group;
}

// A missing node or a plain "true" asks for the default line, which appears only if some column
// has a total. Other content is read as explicit lines.
std::vector<GroupLine> LayoutReader::totals(const LayoutNode& node, const List& list, const Expression& key) const
{
    if (node && !(node.isScalar() && node.scalar == "true"))
        return groupLines(node, list, true);
    if (std::none_of(list.columns.begin(), list.columns.end(), [](const auto& column) { return bool(column.total); }))
        return {};
    // The word is fixed when the layout is read, the key when the line is shown: a group whose key
    // reads "A1" gets the word followed by "A1". The key is copied because the label outlives this
    // call.
    const auto label = [word = translated("Celkem"), key](const Scope& scope) {
        return Value(word + u' ' + key.text(scope));
    };
    return {{.text = {label}, .sums = true}};
}

std::vector<GroupLine> LayoutReader::groupLines(const LayoutNode& node, const List& list, bool sums) const
{
    std::vector<GroupLine> lines;
    for (const LayoutNode& item : node.items()) {
        if (item.isScalar()) {
            lines.push_back({.text = text(item), .sums = sums});
            continue;
        }
        item.allowKeys("text cells sums if " + styleKeys);
        const Expression condition = expression(item["if"]);
        if (condition.neverHolds())
            continue;
        // Sums are shown by default only where the caller wants them and the line has no cells of
        // its own; an explicit "sums" overrides both.
        GroupLine line{condition, text(item["text"]), styling(item), {}, flag(item["sums"], sums && !item["cells"])};
        // Cells are stored by index in list.columns, so the columns must not be reordered
        // afterwards. Columns that share a name all get the cell, and a cell whose column was left
        // out is dropped here.
        for (const LayoutNode& cell : item["cells"].children)
            for (int index = 0; index < std::ssize(list.columns); ++index)
                if (list.columns[index].name == cell.key.toLower())
                    line.cells[index] = value(cell);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace obrix::report

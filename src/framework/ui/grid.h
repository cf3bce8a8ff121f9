#pragma once

#include "framework/ui/filter.h"
#include "framework/ui/grid/grid_setup.h"
#include "framework/ui/grid_column.h"
#include "framework/ui/position.h"

namespace obrix::ui {

/// `zq_grid`: the handle of a list on a form, over a stored query or over a vector; docs/grids.md shows how to use it.
/// Position has all that moves in the list and changes its rows. A right click or F3 searches a column.
///
/// The data is the truth: change the table or the vector in any hook, and the grid shows it. What is typed into a cell
/// goes into the row, and into the table, when the cell is left.
template <class Row>
class Grid : public Position<Row>, public Handle<Grid<Row>> {
public:
    using Columns = std::vector<GridColumn<Row>>;

    explicit Grid(const Query<Row>& query, const Columns& list = {}) : Grid(Position<Row>(query), list) {}
    explicit Grid(const Table<Row>& table, const Columns& list = {}) : Grid(table.all(), list) {}
    /// The vector is not copied, and must outlive the form.
    explicit Grid(std::vector<Row>& rows, const Columns& list = {}) : Grid(Position<Row>(rows), list) {}
    /// Over a source of its own, whose rows are `Row`: for a list that is neither a table nor a vector.
    explicit Grid(std::shared_ptr<RowSource> source, const Columns& list = {})
        : Grid(Position<Row>(std::move(source)), list)
    {}

    /// Both add at the right end.
    Grid columns(const Columns& list) const
    {
        for (const auto& each : list)
            any().addColumn(each.setup());
        return *this;
    }
    template <class Source>
    GridColumn<Row> column(const QString& head, Source source, const QString& picture = {}) const
    {
        const GridColumn<Row> added(head, source, picture);
        any().addColumn(added.setup());
        return added;
    }

    /// Every column that is not computed or readOnly() can be edited.
    Grid editable(bool on = true) const { return this->set(setup().editable, on); }
    /// These rows are grey and cannot be edited.
    Grid lockedIf(std::function<bool(const Row&)> test) const { return this->set(setup().lockedIf, untyped(test)); }
    /// Moving past the last row appends one, unless that row is still empty. `prepare` presets it.
    Grid appendable(std::function<void(Row&)> prepare = {}) const
    {
        return this->set(setup().prepareNew, untyped(prepare));
    }

    /// The colours of whole rows; those of a column win.
    Grid background(std::function<QColor(const Row&)> of) const { return this->set(setup().background, untyped(of)); }
    Grid textColour(std::function<QColor(const Row&)> of) const { return this->set(setup().textColour, untyped(of)); }
    /// The height asked for. The grid takes the spare room as well.
    Grid lines(int count) const { return this->set(setup().lines, count); }
    Grid withoutHeads() const { return this->set(setup().heads, false); }

    /// `vyber`: Enter or a double click, also when there is no current row.
    Grid onChoose(Hook hook) const { return this->set(setup().onChoose, std::move(hook)); }
    /// Another row, or none, has become current. Also runs when the form opens.
    Grid onRowChange(Hook hook) const { return this->add(setup().onRowChange, std::move(hook)); }

    /// Makes every column sortable.
    Grid sortable() const { return this->set(setup().sortable, true); }
    /// `reorder`: sorts as a click on the head does. The current row keeps its place on the screen.
    void sortBy(const GridColumn<Row>& by, bool descending = false) const
    {
        any().sortBy(by.setup().get(), descending);
    }
    void unsort() const { any().sortBy(nullptr, false); }
    /// Sorting an empty list, or one while `sorts` fails, leaves the order as it is and says why for a moment: for a
    /// list whose rows can be sorted only while it shows the whole of its table.
    Grid tellsWhyUnsorted(Predicate sorts = {}) const
    {
        setup().sorts = std::move(sorts);
        return this->set(setup().tellsUnsorted, true);
    }
    /// After a jump: the current row is shown on the grid's top line, with the rows after it below.
    void bringCurrentToTop() const { any().bringCurrentToTop(); }

    using Position<Row>::filter;
    /// Shows the dialog of the filter and, unless that is cancelled, lists the rows that pass. True when it did.
    bool askFilter(Context context, const Filter<Row>& asked) const
    {
        const bool confirmed = asked.ask(context);
        if (confirmed)
            filter(asked, asked.condition());
        return confirmed;
    }

    /// Keeps each user's order, widths and choice of columns, under the name of the form and of the grid. A right click
    /// on a head opens the column chooser.
    Grid remembersLayout(Books& books, const QString& formName, const QString& gridName = "grid1") const
    {
        setup().memory.emplace(books, formName, gridName);
        return *this;
    }
    /// The saved widths win whatever the company's setting says, which speaks of the document browsers alone. Call it
    /// after remembersLayout.
    Grid alwaysRestoresWidths() const
    {
        ensure(setup().memory.has_value(), "only a grid that remembers its layout restores widths");
        setup().memory->widthsBySetting = false;
        return *this;
    }
    /// A right click on a head opens a menu that sorts, hides, sums and exports.
    Grid withHeadMenu() const { return this->set(setup().headMenu, true); }
    /// Asks for a file and writes the columns shown: XLS, CSV, HTML, XML or text. Call it from a hook.
    void exportToFile() const { any().exportToFile(); }

    AnyGrid any() const { return AnyGrid(this->control()); }

private:
    Grid(const Position<Row>& position, const Columns& list)
        : Position<Row>(position), Handle<Grid>(AnyGrid::makeControl(position.list()))
    {
        columns(list);
    }

    GridSetup& setup() const { return any().setup(); }
};

} // namespace obrix::ui

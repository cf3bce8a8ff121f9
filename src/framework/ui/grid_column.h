#pragma once

#include "framework/ui/grid/column_setup.h"

namespace obrix::ui {

/// The colours with which lists mark rows and cells. An invalid QColor() marks nothing.
namespace marks {
inline constexpr QColor blue{128, 192, 255}, cyan{192, 255, 255}, grey{228, 228, 228}, red{192, 0, 0};
}

/// What a cell does: `[&](Row& row) { ... }` or `[&](Row& row, Key key) { ... }`. It may change the row, which is then
/// stored, and may open a picker. When it throws a Refusal the row stays as it was.
template <class Row>
struct RowHook {
    template <class Action>
    RowHook(Action action)
        : run([action](void* row, [[maybe_unused]] Key key) {
              if constexpr (std::invocable<Action, Row&, Key>)
                  action(*static_cast<Row*>(row), key);
              else
                  action(*static_cast<Row*>(row));
          })
    {}

    CellHook run;
};

/// The handle of a grid's column. Copies mean the same column.
template <class Row>
class GridColumn {
public:
    using Test = std::function<bool(const Row&)>;
    using Colour = std::function<QColor(const Row&)>;

    /// `source` is a field (`Str::Scis`), a member (`&Line::md`) or a function of the row. Width, format and alignment
    /// follow from it, and a logical one gives check boxes. For `picture` see pictureBox().
    template <class Source>
    GridColumn(const QString& head, Source source, const QString& picture = {})
        : setup_(std::make_shared<ColumnSetup>(head, RowField::of<Row>(source), picture))
    {}

    /// As for a Box.
    template <class Other, class T>
    GridColumn like(Column<Other, T> column) const
    {
        return done(setup_->box.like(column));
    }
    GridColumn chars(int count) const { return done(setup_->box.chars(count)); }
    GridColumn upper() const { return done(setup_->box.upper()); }
    /// A number typed outside the bounds is refused as a box refuses it.
    GridColumn range(Decimal low, Decimal high) const { return done(setup_->box.range(low, high)); }
    GridColumn zeroFilled() const { return done(setup_->box.zeroFilled()); }
    GridColumn blankZero() const { return done(setup_->box.blankZero()); }
    GridColumn grouped(bool on = true) const { return done(setup_->box.grouped(on)); }
    /// Off: a cell typed full keeps the cursor until Enter, where the next cell would be a new row's.
    GridColumn movesOnWhenFull(bool on) const { return done(setup_->box.movesOnWhenFull(on)); }

    /// Off: the column is not there, not even in the column chooser.
    GridColumn visibleIf(bool on) const { return done(setup_->visible = on); }
    /// A tool tip of the column's head.
    GridColumn tip(const QString& text) const { return done(setup_->tip = text); }
    GridColumn background(Colour colour) const { return done(setup_->background = untyped(std::move(colour))); }
    GridColumn textColour(Colour colour) const { return done(setup_->textColour = untyped(std::move(colour))); }
    /// Gives the cell that background in the rows that pass.
    GridColumn markIf(Test test, QColor colour = marks::blue) const
    {
        return background([test, colour](const Row& row) { return test(row) ? colour : QColor(); });
    }

    /// Enter and Tab stop only at cells that can be edited.
    GridColumn editable(bool on = true) const { return done(setup_->editable = on); }
    GridColumn editableIf(Test test) const { return editable().done(setup_->editableIf = untyped(std::move(test))); }
    GridColumn readOnly() const { return editable(false); }

    /// A click on the head sorts by the column, or by something else; a second click turns the order round.
    GridColumn sortable() const { return done(setup_->order = setup_->source); }
    /// The same, but the first click puts the largest first, as for the newest events.
    GridColumn sortableDescending() const { return sortable().done(setup_->descendingFirst = true); }
    /// The same, but every click puts the smallest first.
    GridColumn sortableAscending() const { return sortable().done(setup_->turnsRound = false); }
    template <class Source>
    GridColumn sortsBy(Source source) const
    {
        return done(setup_->order = RowField::of<Row>(source));
    }

    /// Sorts in the order in which the rows were written, or its reverse.
    GridColumn sortsByRecordNumber() const { return done(setup_->order = RowField::recordOrder<Row>()); }

    /// A right click or F3 opens find by condition, `fmhledej`, in place of the usual search.
    GridColumn finds(const QString& caption, const QString& picture = {}) const
    {
        return done(setup_->find = FindRequest{caption, picture, setup_->source});
    }
    template <class Source>
    GridColumn finds(const QString& caption, const QString& picture, Source source) const
    {
        return done(setup_->find = FindRequest{caption, picture, RowField::of<Row>(source)});
    }

    // In an editable column these run only where the cell can be edited. The arrows to the right and to the left come
    // as Key::Tab and Key::BackTab.

    GridColumn onEnter(RowHook<Row> hook) const { return add(setup_->onEnter, hook); }
    /// Runs with the typed value already in the row, changed or not; never for Esc. A refusal keeps the cell.
    GridColumn onLeave(RowHook<Row> hook) const { return add(setup_->onLeave, hook); }
    /// Runs when the user has changed the value: at once for a tick, else before the leave hooks.
    GridColumn onChange(RowHook<Row> hook) const { return add(setup_->onChange, hook); }
    /// Runs when the user has typed in the cell, even the value it held, after the change hooks.
    GridColumn onType(RowHook<Row> hook) const { return add(setup_->onType, hook); }
    /// A press of the left button alone on the cell, once the cursor is there. A double click begins with one.
    GridColumn onClick(RowHook<Row> hook) const { return add(setup_->onClick, hook); }
    /// In place of choosing the row.
    GridColumn onDoubleClick(RowHook<Row> hook) const { return add(setup_->onDoubleClick, hook); }
    /// In place of the search.
    GridColumn onRightClick(RowHook<Row> hook) const { return add(setup_->onRightClick, hook); }
    /// A press of the left button with Shift alone held, in place of what a press does.
    GridColumn onShiftClick(RowHook<Row> hook) const { return add(setup_->onShiftClick, hook); }
    /// A double click on the column's head; give it a key too.
    GridColumn onHeadDoubleClick(std::function<void()> hook) const
    {
        return done(setup_->onHeadDoubleClick = std::move(hook));
    }

    /// For keys pressed in this column. What was typed is in the row by then.
    GridColumn onKey(QKeyCombination keys, RowHook<Row> hook) const
    {
        return done(setup_->onKey.emplace_back(keys, std::move(hook.run)));
    }

    /// Sends the focus to this cell of the current row when the running hook ends, or when the form opens.
    void focus() const { setup_->focus(); }

    const std::shared_ptr<ColumnSetup>& setup() const { return setup_; }

private:
    template <class Setting>
    GridColumn done(const Setting&) const
    {
        return *this;
    }
    GridColumn add(std::vector<CellHook>& hooks, RowHook<Row>& hook) const
    {
        return done(hooks.emplace_back(std::move(hook.run)));
    }

    std::shared_ptr<ColumnSetup> setup_;
};

} // namespace obrix::ui

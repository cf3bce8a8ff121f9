#pragma once

#include "framework/ui/grid/grid_setup.h"

class QMouseEvent;

namespace obrix::ui {

class GridView;

/// A grid on its form: moves the current cell by keys and clicks, edits it with the column's box and runs the hooks.
class GridControl : public Control {
public:
    explicit GridControl(std::shared_ptr<RowList> list) : list_(std::move(list)) {}
    ~GridControl() override;

    GridSetup setup;

    RowList& list() const { return *list_; }
    GridView& view() const { return *view_; }
    /// The column of the current cell.
    int column() const { return column_; }
    void focusCell(const ColumnSetup& column);
    /// Null restores the order of the source.
    void sortBy(const ColumnSetup* column, bool descending);
    /// The current row comes to the top line of the grid when the grid next shows it.
    void bringCurrentToTop() { toTop_ = true; }

    QWidget* focusWidget() const override;
    bool takesFocus() const override { return true; }
    bool expands() const override { return true; }
    void refresh() override;
    void commit() override;
    void revert() override;
    bool isEdited() const override { return editor_ && editor_->isEdited(); }
    void showHeld() override;
    void enter(Key key) override;
    void leave(Key key) override;
    void dropHooks() override;
    KeyUse keyPressed(const QKeyEvent& event) override;
    /// The form does not tell which cell was clicked, so the clicks are taken from the view.
    bool doubleClicked() override { return false; }
    bool rightClicked() override { return false; }
    QRect menuPlace() const override;

protected:
    QWidget* createWidget() override;

private:
    ColumnSetup& currentColumn() const { return *setup.columns[column_]; }
    int indexOf(const ColumnSetup* column) const;
    /// Says why, when this grid cannot sort now.
    bool refusesToSort();
    bool isEditableColumn(int column) const;
    bool isEditable(int place, int column) const;
    bool runsHooks() const;
    bool runCellHooks(const std::vector<CellHook>& hooks, Key key);

    /// An attempt of the form after which the rows stay where they stand, and are not selected again.
    void quietly(const std::function<void()>& hook);
    /// Leaves the cell, lets `step` choose another one and enters that. False when a hook refused.
    bool travel(Key key, const std::function<void()>& step);
    void enterCell(Key key);
    void leaveCell(Key key);
    void storeTyped(Key key, const std::vector<CellHook>& then);
    void droppingWhatTheRowCannotTake(const std::function<void()>& store);
    void announceRow(Key key);
    void setEditor(BoxControl* editor);
    void showState();

    bool navigate(QKeyCombination keys);
    bool runCommandKey(QKeyCombination keys);
    void stepRows(int count, Key key);
    bool stepSideways(int direction);
    void stepToEditable(int direction, Key key);
    bool findEditable(int place, int after, int direction, Key key);
    bool appendRow();
    bool isEmptyRow(int place) const;
    void toggle(Key key);
    void choose(Key key);
    void search();
    void cellPressed(int place, int column, const QMouseEvent& event);
    void cellDoubleClicked();
    void cellRightClicked();
    bool runCellCommand(const std::vector<CellHook>& hooks, Key key);
    void headClicked(int column);
    void headRightClicked(int column);
    void headDoubleClicked(int column);

    std::shared_ptr<RowList> list_;
    GridView* view_ = nullptr;
    int column_ = -1;
    std::optional<int> wantedColumn_;
    const ColumnSetup* sorted_ = nullptr;

    /// The form's focus is in the grid.
    bool active_ = false;
    /// Within quietly(), and from there to the refresh that follows it.
    bool travelling_ = false, quiet_ = false;
    /// The current cell is not to be entered before the next key or click.
    bool resting_ = false;
    bool toTop_ = false;

    /// Tells one current row from another.
    using RowMark = std::pair<int, RowKey>;
    RowMark currentMark() const { return {list_->generation(), list_->key()}; }
    /// The row whose cell was entered, the one that the hooks last heard of, and the one that a move has appended.
    std::optional<RowMark> entered_, announced_, appended_;
    BoxControl* editor_ = nullptr;
    /// What the editor was given.
    Value untouched_;
    /// The cell being left was typed in, whether or not to another value.
    bool typed_ = false;
    /// The row that the hooks of a cell are changing, while they run.
    const void* held_ = nullptr;
};

} // namespace obrix::ui

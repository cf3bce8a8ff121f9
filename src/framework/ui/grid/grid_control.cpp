/*
 * Runs the life of a grid's current cell. A move goes through travel(), which leaves the old cell,
 * lets the caller move the list or the column, and enters the new one; refresh() then brings the
 * view and the box editor into line. What is typed passes from the box to the column's `typed`,
 * and from there through storeTyped() into the row. `entered_`, `announced_` and `appended_` hold
 * row marks that are compared with currentMark() to notice that the list has moved. A hook that
 * throws while a cell is being left keeps that cell current.
 */
#include "framework/ui/grid/grid_control.h"

#include "framework/data/logs.h"
#include "framework/data/zq.h"
#include "framework/store/any_table.h"
#include "framework/ui/form.h"
#include "framework/ui/grid/column_tools.h"
#include "framework/ui/grid/grid_view.h"
#include "framework/ui/messages.h"
#include "framework/values/errors.h"

#include <QScopedValueRollback>
#include <QScrollBar>

// This file keeps the current cell and its editor; grid_input.cpp answers keys and clicks.
namespace obrix::ui {

GridControl::~GridControl()
{
    // The list and the columns are shared and can outlive the control, while the callback and each
    // column's `grid` point back to it, so both links are cut here.
    list_->changed = {};
    for (const auto& column : setup.columns)
        column->grid = nullptr;
}

QWidget* GridControl::createWidget()
{
    QStringList heads;
    for (const auto& column : setup.columns)
        heads << form().tx(column->head);
    view_ = new GridView(setup, *list_, heads);
    ensure(!view_->shownColumns().empty(), "a grid has a column");
    view_->cellPressed = [this](int place, int column, const QMouseEvent& event) { cellPressed(place, column, event); };
    view_->takesShiftClick = [this](int column) {
        return column >= 0 && column < std::ssize(setup.columns) && !setup.columns[column]->onShiftClick.empty();
    };
    view_->takesClick = [this](int column) {
        return column >= 0 && column < std::ssize(setup.columns) && !setup.columns[column]->onClick.empty();
    };
    view_->headClicked = [this](int column) { headClicked(column); };
    view_->headRightClicked = [this](int column) { headRightClicked(column); };
    view_->headDoubleClicked = [this](int column) { headDoubleClicked(column); };
    view_->rows().setSorted(indexOf(sorted_));
    // The log is written once the painting is over, for it writes a table.
    view_->rows().failedToShow = [view = view_, &station = form().zq().station](const std::exception& failure) {
        QMetaObject::invokeMethod(
            view, [&station, report = reportOf(failure)] { logError(station, report); }, Qt::QueuedConnection);
    };
    if (setup.memory) {
        loadLayout(*this);
        view_->hidden = [this] { saveLayout(*this); };
    }

    const std::vector<int> shown = view_->shownColumns();
    const auto editable = std::find_if(shown.begin(), shown.end(), [this](int at) { return isEditableColumn(at); });
    // With columns 0, 2 and 3 shown and 2 editable, the grid starts in column 2; with onChoose
    // set, or with nothing editable, it starts in 0.
    column_ = editable != shown.end() && !setup.onChoose ? *editable : shown.front();
    editor_ = nullptr;
    active_ = false;
    entered_ = announced_ = std::nullopt;

    // A card that pages through the list moves it while this form runs no hook.
    list_->changed = [this] {
        if (isBuilt() && !travelling_) {
            view_->rows().sync();
            view_->setCursorCell(list_->place(), column_, active_);
        }
    };
    return view_;
}

void GridControl::dropHooks()
{
    Control::dropHooks();
    setup.onChoose.reset();
    setup.onRowChange.clear();
    for (const auto& column : setup.columns) {
        column->onEnter = column->onLeave = column->onChange = column->onType = column->onClick =
            column->onDoubleClick = column->onRightClick = column->onShiftClick = {};
        column->onHeadDoubleClick = {};
        column->onKey.clear();
    }
}

QWidget* GridControl::focusWidget() const
{
    return editor_ ? editor_->focusWidget() : widget();
}

int GridControl::indexOf(const ColumnSetup* column) const
{
    for (int at = 0; at < std::ssize(setup.columns); ++at)
        if (setup.columns[at].get() == column)
            return at;
    return -1;
}

// Just notes the wanted column: enterCell() takes it up, travel() skips its own step for it, and
// refresh() gives up the entered cell when it finds one. So a hook can call this in the middle of
// a move.
void GridControl::focusCell(const ColumnSetup& column)
{
    if (column.visible)
        wantedColumn_ = indexOf(&column);
    if (!active_)
        Item(shared_from_this()).focus();
}

bool GridControl::refusesToSort()
{
    if (!setup.tellsUnsorted || !isBuilt())
        return false;
    if (list_->place() == RowList::nowhere) {
        notice(form().zq(), "Tabulka neobsahuje záznamy ... ");
        return true;
    }
    if (setup.sorts && !setup.sorts()) {
        waitNotice(form().zq(), "Data nelze přetřídit ... ", 5000);
        return true;
    }
    return false;
}

void GridControl::sortBy(const ColumnSetup* column, bool descending)
{
    if (column && refusesToSort())
        return;
    // The line of the page on which the current row stands is kept across the sort. With the page
    // starting at row 10 and the cursor on 12 it is 2, so if the row lands on place 40 the page is
    // scrolled to 38. A row that was scrolled out of view is clamped to the nearest line.
    const int screenRow = isBuilt() ? list_->place() - view_->verticalScrollBar()->value() : 0;
    RowChoice choice = list_->choice();
    choice.order = column ? std::optional(column->order.value_or(column->source)) : std::nullopt;
    choice.descending = descending;
    list_->choose(std::move(choice));
    sorted_ = column;
    if (!isBuilt())
        return;
    view_->rows().setSorted(indexOf(column));
    view_->setCursorCell(list_->place(), column_, active_);
    view_->verticalScrollBar()->setValue(list_->place() - std::clamp(screenRow, 0, view_->rowsPerPage() - 1));
}

bool GridControl::isEditableColumn(int column) const
{
    const ColumnSetup& at = *setup.columns[column];
    return at.source.set && at.editable.value_or(setup.editable);
}

bool GridControl::isEditable(int place, int column) const
{
    if (!isEditableColumn(column))
        return false;
    const auto row = list_->rowAt(place);
    const RowTest& admits = setup.columns[column]->editableIf;
    return row && !(setup.lockedIf && setup.lockedIf(row.get())) && (!admits || admits(row.get()));
}

// A read-only column runs its hooks on any row that has a key, but an editable one stays silent
// where the row is locked or its editableIf refuses.
bool GridControl::runsHooks() const
{
    return list_->key() && (!isEditableColumn(column_) || isEditable(list_->place(), column_));
}

bool GridControl::runCellHooks(const std::vector<CellHook>& hooks, Key key)
{
    if (hooks.empty() || !runsHooks())
        return false;
    list_->edit([&](void* row) {
        const QScopedValueRollback<const void*> holding(held_, row);
        for (const CellHook& hook : hooks)
            hook(row, key);
    });
    return true;
}

/// The editor takes the value as a value of the row, as if the hook had put it there before the cell was entered.
void GridControl::showHeld()
{
    if (!held_ || !editor_)
        return;
    ColumnSetup& column = currentColumn();
    if (const Value held = column.source.get(held_); held != column.typed) {
        column.typed = held;
        editor_->revert();
    }
}

void GridControl::quietly(const std::function<void()>& hook)
{
    form().attempt([&] {
        // travelling_ ends with the hook, but quiet_ stays set until the next refresh() outside a
        // move takes it and skips the reload.
        const QScopedValueRollback travelling(travelling_, true);
        quiet_ = true;
        hook();
    });
}

void GridControl::refresh()
{
    list_->forgetRows();
    if (travelling_)
        return;
    if (!std::exchange(quiet_, false))
        list_->reload();
    if (entered_ && (*entered_ != currentMark() || wantedColumn_)) {
        // A hook has moved the list or asked for another cell.
        entered_.reset();
        setEditor(nullptr);
    }
    // A resting cell waits for a key or a click. A grid without the focus still has its row
    // announced, unless that was the last one announced.
    if (active_ && !entered_ && !resting_)
        quietly([this] { enterCell(Key::Other); });
    else if (!setup.onRowChange.empty() && announced_ != currentMark())
        quietly([this] { announceRow(Key::Other); });
    showState();
}

void GridControl::showState()
{
    view_->rows().sync();
    view_->setCursorCell(list_->place(), column_, active_);
    if (std::exchange(toTop_, false) && list_->place() >= 0)
        view_->scrollTo(view_->rows().index(list_->place(), column_), QAbstractItemView::PositionAtTop);
    view_->fitColumns();

    ColumnSetup& column = currentColumn();
    const bool edits = entered_ && !column.isCheck() && isEditable(list_->place(), column_);
    // A box with typing in it keeps it. Otherwise the value is read afresh, and a box already open
    // is entered again if the row's value has changed, for instance from 5 to 7 by a hook.
    if (edits && !isEdited()) {
        column.typed = column.source.get(list_->rowAt(list_->place()).get());
        if (std::exchange(untouched_, column.typed) != column.typed && editor_)
            editor_->enter(Key::Other);
    }
    setEditor(edits ? &column.box.box() : nullptr);
}

void GridControl::setEditor(BoxControl* editor)
{
    if (editor == editor_)
        return;
    // A column's box is built at its first use and then kept. Leaving the box leads into
    // storeTyped(), which is how leaveCell() gets the value saved.
    if (editor && !editor->isBuilt()) {
        view_->adoptEditor(*editor->build(form(), this));
        editor->whenFull = [this] { stepToEditable(1, Key::Full); };
        editor->traits.onLeave = {[this](Key key) { storeTyped(key, currentColumn().onLeave); }};
    }
    editor_ = editor;
    view_->setEditor(editor ? editor->widget() : nullptr);
    if (editor) {
        editor->revert();
        editor->focusWidget()->setFocus();
        editor->enter(Key::Other);
    }
}

void GridControl::announceRow(Key key)
{
    // The mark is stored before the hooks run, so a refresh() that they cause does not announce
    // the same row again.
    if (std::exchange(announced_, currentMark()) != currentMark())
        runHooks(setup.onRowChange, key);
}

void GridControl::enterCell(Key key)
{
    resting_ = false;
    // Marked before the hooks run, so that refresh() does not enter the cell again after one that
    // throws.
    entered_ = currentMark();
    announceRow(key);
    // Read after onRowChange, which may have asked for a column through focusCell(). It may have
    // moved the list too, so the mark is taken anew below.
    column_ = std::exchange(wantedColumn_, std::nullopt).value_or(column_);
    if (view_->isColumnHidden(column_))
        column_ = view_->shownColumns().front();
    entered_ = currentMark();
    runCellHooks(currentColumn().onEnter, key);
}

void GridControl::leaveCell(Key key)
{
    // Either no cell is entered or the list has moved to another row since, and the typed value
    // does not belong to that one.
    if (entered_ != currentMark())
        return;
    if (editor_) {
        // storeTyped() has to know whether anything was typed. If leaving the box throws, the
        // lines below do not run and the cell stays entered.
        const QScopedValueRollback typing(typed_, editor_->isEdited());
        droppingWhatTheRowCannotTake([&] { editor_->leave(key); });
    } else {
        runCellHooks(currentColumn().onLeave, key);
    }
    entered_.reset();
    setEditor(nullptr);
}

/// The row is read again first, so a cell that was only passed through never undoes another station's change.
void GridControl::storeTyped(Key key, const std::vector<CellHook>& then)
{
    // With 5 in the row, typing 7 sets the field and runs onChange, onType and `then`; typing 5
    // again runs onType and `then`; passing through runs `then` alone, and with no such hooks the
    // row is not touched.
    const ColumnSetup& column = currentColumn();
    const Value typed = column.typed;
    const bool changed = typed != untouched_;
    if (!changed && !typed_ && then.empty())
        return;
    list_->edit([&](void* row) {
        const QScopedValueRollback<const void*> holding(held_, row);
        if (changed) {
            column.source.set(row, column.source.isDeclared() ? column.source.field.fitted(typed) : typed);
            for (const CellHook& hook : column.onChange)
                hook(row, key);
        }
        if (changed || typed_)
            for (const CellHook& hook : column.onType)
                hook(row, key);
        for (const CellHook& hook : then)
            hook(row, key);
    });
}

/// What was typed into a row that another station has deleted meanwhile has nowhere to go: the cell shows the row
/// again as it was read, so that the refusal is told once and the cursor can move on.
void GridControl::droppingWhatTheRowCannotTake(const std::function<void()>& store)
{
    try {
        store();
    } catch (const DeletedMeanwhile&) {
        currentColumn().typed = untouched_;
        if (editor_)
            editor_->revert();
        throw;
    }
}

void GridControl::commit()
{
    if (!isEdited())
        return;
    const QScopedValueRollback typing(typed_, true);
    droppingWhatTheRowCannotTake([&] {
        editor_->commit();
        storeTyped(Key::Other, {});
    });
    // The stored value becomes the new base: once 5 has been changed to 7 and committed, leaving
    // the cell finds no change and does not store it twice.
    untouched_ = currentColumn().typed;
}

void GridControl::revert()
{
    if (editor_)
        editor_->revert();
}

void GridControl::enter(Key key)
{
    Control::enter(key);
    active_ = true;
    // The press that follows tells which cell is meant.
    resting_ = key == Key::Mouse;
    if (!resting_)
        enterCell(key);
}

void GridControl::leave(Key key)
{
    leaveCell(key);
    Control::leave(key);
    active_ = false;
}

// The result tells whether the old cell was left, and is settled before `step` runs. A hook that
// throws in leaveCell() leaves it false and skips both the step and the entering.
bool GridControl::travel(Key key, const std::function<void()>& step)
{
    bool left = false;
    quietly([&] {
        leaveCell(key);
        left = active_ = true;
        resting_ = false;
        const RowMark from = currentMark();
        const int fromPlace = list_->place();
        if (!wantedColumn_)
            step();
        // A row just appended and still empty is dropped when the cursor goes up from it: after a
        // step from place 5 to 4, the list returns to 5, removes the row and goes to 4 again. This
        // comes after leaveCell(), so a value just typed counts as content.
        if (const int place = list_->place(); from == appended_ && place < fromPlace && isEmptyRow(fromPlace)) {
            list_->moveTo(fromPlace);
            list_->remove();
            list_->moveTo(place);
        }
        if (!resting_)
            enterCell(key);
    });
    return left;
}

std::shared_ptr<Control> AnyGrid::makeControl(std::shared_ptr<RowList> list)
{
    return std::make_shared<GridControl>(std::move(list));
}

// The cast is unchecked, so `control` has to be a GridControl, as makeControl() creates it.
AnyGrid::AnyGrid(Control& control) : control_(&static_cast<GridControl&>(control)) {}

GridSetup& AnyGrid::setup() const
{
    return control_->setup;
}

RowList& AnyGrid::list() const
{
    return control_->list();
}

void AnyGrid::addColumn(std::shared_ptr<ColumnSetup> column) const
{
    // createWidget() makes the heads and the view from the columns once, so a later column would
    // be missing from them.
    ensure(!control_->isBuilt(), "columns are added before the form opens");
    column->grid = control_;
    setup().columns.push_back(std::move(column));
}

void AnyGrid::sortBy(const ColumnSetup* column, bool descending) const
{
    control_->sortBy(column, descending);
}

void AnyGrid::bringCurrentToTop() const
{
    control_->bringCurrentToTop();
}

void AnyGrid::exportToFile() const
{
    exportColumns(*control_);
}

Item AnyGrid::item() const
{
    return Item(control_->shared_from_this());
}

} // namespace obrix::ui

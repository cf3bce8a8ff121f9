/*
 * Turns keys, clicks and head clicks into moves, edits and commands of the current cell. A key is
 * tried as a command first, then as navigation, then by the box editor or, without one, left to
 * the form. Moves share travel(): each hands it a step that changes the list's place or the
 * column, so the old cell is stored before and the new one entered after. A cell's command hooks
 * go through runCellCommand(), which commits the typing before it runs them.
 */
#include "framework/ui/buttons.h"
#include "framework/ui/controls/container.h"
#include "framework/ui/form.h"
#include "framework/ui/grid/column_tools.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "framework/ui/grid/search.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

// How a GridControl answers keys and clicks.
namespace obrix::ui {
namespace {

/// An arrow leaves a box that is wholly selected, or whose cursor stands at that end.
bool arrowLeaves(const QWidget* editor, int direction)
{
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    line = line ? line : editor->findChild<const QLineEdit*>();
    // With "abc" in the box, Right leaves when the cursor stands at 3 and Left when it stands at
    // 0. An empty box lets both go, since its empty selection equals its text.
    return !line || line->selectedText() == line->text() ||
           line->cursorPosition() == (direction < 0 ? 0 : line->displayText().size());
}

} // namespace

Control::KeyUse GridControl::keyPressed(const QKeyEvent& event)
{
    const QKeyCombination keys = keysOf(event);
    // A key may come while the cell is still resting after a mouse press; the empty step enters
    // the current cell before the key is used.
    if (!entered_)
        travel(Key::Mouse, [] {});
    if (runCommandKey(keys) || navigate(keys))
        return KeyUse::Done;
    return editor_ ? editor_->keyPressed(event) : KeyUse::Form;
}

bool GridControl::runCellCommand(const std::vector<CellHook>& hooks, Key key)
{
    if (hooks.empty())
        return false;
    // Committed first, so the hooks see what has been typed; if that throws, they do not run. The
    // result says that there were hooks, even when runsHooks() kept them silent.
    form().attempt([&] {
        commit();
        runCellHooks(hooks, key);
    });
    return true;
}

bool GridControl::runCommandKey(QKeyCombination keys)
{
    // The column's own keys come first and so can take over F3 or Return. Where the row does not
    // let its hooks run, the key keeps its usual meaning.
    for (const auto& [wanted, hook] : currentColumn().onKey)
        if (wanted == keys && runsHooks())
            return runCellCommand({hook}, Key::Other);

    if (keys == QKeyCombination(Qt::Key_F3))
        search();
    else if (keys == QKeyCombination(Qt::Key_F4))
        cellDoubleClicked();
    else if (isMenuKey(keys))
        cellRightClicked();
    // The current column's head, for keys alone: Ctrl+F3 clicks it, Ctrl+Shift+F10 or Ctrl+menu key right-clicks it.
    else if (keys == (Qt::CTRL | Qt::Key_F3))
        headClicked(column_);
    else if (keys == (Qt::CTRL | Qt::SHIFT | Qt::Key_F10) || keys == (Qt::CTRL | Qt::Key_Menu)) {
        const KeyMenuPlace underHead(view().headMenuPlace(column_));
        headRightClicked(column_);
    } else if (keys == QKeyCombination(Qt::Key_Space) && currentColumn().isCheck())
        toggle(Key::Other);
    else if (keys == QKeyCombination(Qt::Key_Return) && setup.onChoose)
        choose(Key::Enter);
    else
        return false;
    return true;
}

bool GridControl::navigate(QKeyCombination keys)
{
    const bool control = keys.keyboardModifiers().testFlag(Qt::ControlModifier);
    if (keys.keyboardModifiers().testFlag(Qt::AltModifier))
        return false;
    switch (const Qt::Key key = keys.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        key == Qt::Key_Up ? stepRows(-1, Key::Up) : stepRows(1, Key::Down);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // On a page, Ctrl turns the page as it does from any box there; Ctrl+Home and Ctrl+End reach the ends.
        if (control && pageOf(*this))
            return false;
        // With 200 rows and 20 to a page, PageDown goes from place 30 to 50, and Ctrl+PageDown
        // aims at 230, which stepRows() cuts to 199. Key::Other keeps PageDown from appending a
        // row at the end, as Key::Down would.
        stepRows((key == Qt::Key_PageUp ? -1 : 1) * (control ? list_->size() : view_->rowsPerPage()), Key::Other);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (editor_ && !control)
            return false;
        travel(Key::Other, [&] { list_->moveTo(key == Qt::Key_Home ? 0 : list_->size() - 1); });
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return keys.keyboardModifiers() == Qt::NoModifier && stepSideways(key == Qt::Key_Left ? -1 : 1);
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const std::vector<int> shown = view_->shownColumns();
        if (control || std::none_of(shown.begin(), shown.end(), [this](int at) { return isEditableColumn(at); }))
            return false;
        // Ctrl has been ruled out above, so a modifier on Tab means going back; Return goes
        // forward even with Shift.
        const bool back = key != Qt::Key_Return && (key == Qt::Key_Backtab || keys.keyboardModifiers());
        if (key != Qt::Key_Return || !currentColumn().isCheck())
            stepToEditable(back ? -1 : 1, back ? Key::BackTab : key == Qt::Key_Tab ? Key::Tab : Key::Enter);
        return true;
    }
    default:
        return false;
    }
}

void GridControl::stepRows(int count, Key key)
{
    travel(key, [&] {
        const int from = list_->place();
        const int last =
            (from == RowList::nowhere ? list_->size() : list_->sizeReaching(from + std::max(count, 1))) - 1;
        if (key == Key::Down && from == last && appendRow())
            return;
        // Without a current row the count starts just past the last one, so Up lands on the last
        // row.
        list_->moveTo(std::max(0, std::min((from == RowList::nowhere ? last + 1 : from) + count, last)));
    });
}

bool GridControl::stepSideways(int direction)
{
    if (editor_ && !arrowLeaves(editor_->focusWidget(), direction))
        return false;
    const std::vector<int> shown = view_->shownColumns();
    // Counted in shown columns, not in setup order: with 0, 2 and 5 shown, Right goes from 2 to 5.
    // At either edge the key is used up and the cell stays.
    const auto next = std::find(shown.begin(), shown.end(), column_) - shown.begin() + direction;
    if (next >= 0 && next < std::ssize(shown))
        travel(direction < 0 ? Key::BackTab : Key::Tab, [&] { column_ = shown[next]; });
    return true;
}

/// To the next editable cell of the row, else to the next row, else out of the grid.
void GridControl::stepToEditable(int direction, Key key)
{
    bool atEnd = false;
    travel(key, [&] {
        const int place = list_->place(), next = place + direction;
        if (findEditable(place, column_, direction, key))
            return;
        // Going back enters the row above from its far end: with columns 0 and 2 editable,
        // Shift+Tab in row 4, column 0, leads to row 3, column 2.
        if (next >= 0 && next < list_->sizeReaching(next)) {
            list_->moveTo(next);
            findEditable(next, -1, direction, key);
        } else {
            atEnd = direction < 0 || !appendRow();
        }
        // The cell has been left, and its hooks must not run once more as the grid is.
        resting_ = atEnd = atEnd && key != Key::Full;
    });
    // By now entered_ is empty, so the leave() that comes with losing the focus does not run the
    // cell's hooks again. If a hook refused, the step never ran and the focus stays here.
    if (atEnd)
        form().moveOn(key);
}

/// Makes the first editable cell of a row after that column, or from the row's edge, current. Enter passes check boxes.
bool GridControl::findEditable(int place, int after, int direction, Key key)
{
    std::vector<int> shown = view_->shownColumns();
    if (direction < 0)
        std::reverse(shown.begin(), shown.end());
    // `after` has to be negative or a shown column. In the reversed list, what follows it lies to
    // its left.
    const auto from = after < 0 ? shown.begin() : std::next(std::find(shown.begin(), shown.end(), after));
    const auto found = std::find_if(from, shown.end(), [&](int column) {
        return isEditable(place, column) &&
               (key == Key::Tab || key == Key::BackTab || !setup.columns[column]->isCheck());
    });
    if (found != shown.end())
        column_ = *found;
    return found != shown.end();
}

bool GridControl::appendRow()
{
    // An empty last row is enough, so repeated steps down do not pile up rows. The mark taken
    // below lets travel() remove the new row if it is left upwards still empty.
    if (!setup.prepareNew || (list_->size() > 0 && isEmptyRow(list_->size() - 1)))
        return false;
    list_->append(*setup.prepareNew);
    appended_ = currentMark();
    findEditable(list_->place(), -1, 1, Key::Enter);
    return true;
}

bool GridControl::isEmptyRow(int place) const
{
    // Just the editable columns count, so values that prepareNew puts elsewhere leave the row
    // empty. A place without a row counts as empty too.
    const auto row = list_->rowAt(place);
    for (int column = 0; row && column < std::ssize(setup.columns); ++column)
        if (isEditableColumn(column) && !setup.columns[column]->source.get(row.get()).isEmpty())
            return false;
    return true;
}

void GridControl::toggle(Key key)
{
    quietly([&] {
        if (!isEditable(list_->place(), column_))
            return;
        ColumnSetup& column = currentColumn();
        // The old and the new value are set by hand here, so that storeTyped() sees a change: it
        // stores the tick and runs onChange and onType, but not onLeave.
        untouched_ = column.source.get(list_->rowAt(list_->place()).get());
        column.typed = !untouched_.toLogical();
        storeTyped(key, {});
    });
}

void GridControl::choose(Key key)
{
    form().attempt([&] {
        leaveCell(key);
        // A refresh() while the hook runs would otherwise enter the cell that was just left.
        const QScopedValueRollback waiting(resting_, true);
        (*setup.onChoose)(key);
    });
}

void GridControl::search()
{
    if (currentColumn().isCheck())
        return;
    travel(Key::Other, [this] {
        const ColumnSetup& column = currentColumn();
        if (column.find)
            fmhledej(form().zq(), *list_, *column.find);
        else
            hledej(form().zq(), *list_, column);
    });
}

void GridControl::cellPressed(int place, int column, const QMouseEvent& event)
{
    const bool onCell = place >= 0 && column >= 0;
    const auto isThere = [&] { return place == list_->place() && column == column_; };
    if (!entered_ || (onCell && !isThere())) {
        travel(Key::Mouse, [&] {
            if (onCell) {
                list_->moveTo(place);
                column_ = column;
            }
        });
    }
    // A hook may have refused the move or chosen another cell, and the click must not act on that
    // one.
    if (!onCell || !isThere())
        return;
    if (event.button() == Qt::RightButton) {
        cellRightClicked();
    } else if (event.type() == QEvent::MouseButtonPress && event.modifiers() == Qt::ShiftModifier &&
               !currentColumn().onShiftClick.empty()) {
        runCellCommand(currentColumn().onShiftClick, Key::Mouse);
    } else if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton &&
               event.modifiers() == Qt::NoModifier && !currentColumn().onClick.empty()) {
        runCellCommand(currentColumn().onClick, Key::Mouse);
    } else if (event.type() == QEvent::MouseButtonDblClick) {
        cellDoubleClicked();
    } else if (currentColumn().isCheck()) {
        toggle(Key::Mouse);
    }
}

QRect GridControl::menuPlace() const
{
    return isBuilt() ? view().cellMenuPlace() : Control::menuPlace();
}

void GridControl::cellRightClicked()
{
    if (!runCellCommand(currentColumn().onRightClick, Key::Mouse) && !Control::rightClicked())
        search();
}

void GridControl::cellDoubleClicked()
{
    // The first press of a double click has already toggled the check box, so the second neither
    // toggles it back nor chooses the row, though onDoubleClick hooks still run. Noted before
    // them, for they may change the current column.
    const bool wasTicked = currentColumn().isCheck() && isEditableColumn(column_);
    if (runCellCommand(currentColumn().onDoubleClick, Key::Mouse) || wasTicked)
        return;
    if (setup.onChoose)
        choose(Key::Mouse);
    else
        Control::doubleClicked();
}

void GridControl::headClicked(int column)
{
    const ColumnSetup& clicked = *setup.columns[column];
    if (setup.sortable || clicked.order)
        travel(Key::Mouse, [&] {
            // With turnsRound set and descendingFirst false, repeated clicks sort ascending,
            // descending, ascending; without turnsRound each click gives the column's first
            // direction.
            sortBy(&clicked,
                   sorted_ == &clicked && clicked.turnsRound ? !list_->choice().descending : clicked.descendingFirst);
        });
}

void GridControl::headDoubleClicked(int column)
{
    if (column < 0 || column >= std::ssize(setup.columns) || !setup.columns[column]->onHeadDoubleClick)
        return;
    // A copy, so the function stays alive while it runs even if it replaces the column's hook.
    const std::function<void()> hook = setup.columns[column]->onHeadDoubleClick;
    form().attempt([&] {
        commit();
        hook();
    });
}

void GridControl::headRightClicked(int column)
{
    // A negative column skips the head menu and gets fmgrid() if setup.memory is set.
    if (setup.headMenu && column >= 0)
        travel(Key::Mouse, [&] { prave_tl_header(*this, column); });
    else if (setup.memory)
        travel(Key::Mouse, [this] { fmgrid(*this); });
}

} // namespace obrix::ui

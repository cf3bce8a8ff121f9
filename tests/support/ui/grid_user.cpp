/*
 * Reads a grid and drives it by its visible heads and rows. The object stores no grid, only the
 * user and an index, and looks the grid up again at each step, so it stays usable when another
 * form comes to the front. Reading goes through data(), which checks the row, and columnOf(),
 * which turns a head into a model column. Clicks go through mouse(), which scrolls the cell into
 * view and hands its centre to the User. A wrong row, head or text ends in the User's fail().
 */
#include "support/ui/grid_user.h"

#include "framework/ui/form_window.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "support/ui/screen_text.h"

#include <QHeaderView>

namespace obrix::test {

// The index is counted down only at visible grids, because the test of visibility stands before
// it: with index 1 the first visible grid is passed over and the second returned. Hidden grids do
// not count.
ui::GridControl& GridUser::control() const
{
    int index = index_;
    for (ui::Control* control : user_.form().controls())
        if (auto* grid = dynamic_cast<ui::GridControl*>(control); grid && grid->widget()->isVisible() && index-- == 0)
            return *grid;
    user_.fail("there is no grid");
}

// Counts down among the shown columns whose head matches, so {"Popis", 1} passes over the first
// "Popis". An empty name matches every column, which makes a Target of "" the first one shown.
// Both sides are compared bare, without access keys or a closing colon.
int GridUser::columnOf(const Target& head) const
{
    const ui::GridView& view = control().view();
    int index = head.index;
    for (const int column : view.shownColumns())
        if ((head.name.isEmpty() || bare(view.rows().head(column)) == bare(head.name)) && index-- == 0)
            return column;
    user_.fail("there is no column \"" + head.name + "\" among " + heads().join(" | "));
}

QVariant GridUser::data(int row, int column, int role) const
{
    // A wrong row number stops here instead of passing for an empty cell. That includes the -1
    // that current() hands on when no row is current.
    if (row < 0 || row >= count())
        user_.fail(QString("there is no row %1 among %2").arg(row).arg(count()));
    return control().view().rows().index(row, column).data(role);
}

QString GridUser::text(int row, int column) const
{
    // A valid check state marks the cell as a tick box, whose display text is then not asked for.
    // A half-ticked box counts as not ticked.
    const QVariant tick = data(row, column, Qt::CheckStateRole);
    return tick.isValid() ? Value(tick.toInt() == Qt::Checked).toString()
                          : data(row, column, Qt::DisplayRole).toString();
}

QStringList GridUser::heads() const
{
    QStringList heads;
    // These are the header's display texts, while columnOf() matches the names given by head().
    for (const ui::GridView& view = control().view(); const int column : view.shownColumns())
        heads << view.rows().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return heads;
}

QStringList GridUser::rows() const
{
    QStringList rows;
    for (int row = 0; row < count(); ++row) {
        QStringList cells;
        for (const int column : control().view().shownColumns())
            cells << text(row, column);
        rows << cells.join('|');
    }
    return rows;
}

QStringList GridUser::column(const Target& head) const
{
    // The head is looked up once for each row, so in a grid without rows an unknown head gives an
    // empty list and no failure.
    QStringList cells;
    for (int row = 0; row < count(); ++row)
        cells << cell(row, head);
    return cells;
}

QString GridUser::cell(int row, const Target& head) const
{
    return text(row, columnOf(head));
}

QColor GridUser::background(int row, const Target& head) const
{
    const QVariant brush = data(row, columnOf(head), Qt::BackgroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

QColor GridUser::textColour(int row, const Target& head) const
{
    const QVariant brush = data(row, columnOf(head), Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

int GridUser::count() const
{
    return control().view().rows().rowCount();
}

int GridUser::currentRow() const
{
    return control().list().place();
}

QString GridUser::currentHead() const
{
    return control().view().rows().head(control().column());
}

std::optional<QString> GridUser::typed() const
{
    // While no cell is being edited the focus widget is the grid's own; any other is the box over
    // the cell.
    const QWidget* editor = control().focusWidget();
    return editor == control().widget() ? std::nullopt : std::optional(valueIn(*editor));
}

bool GridUser::hasFocus() const
{
    return user_.form().current() == &control();
}

User& GridUser::mouse(int row, const Target& head, Qt::MouseButton button, bool twice,
                      Qt::KeyboardModifiers modifiers) const
{
    ui::GridView& view = control().view();
    const int column = columnOf(head);
    // Called only for its check, so that a missing row fails with a message before the index is
    // used.
    data(row, column, Qt::DisplayRole);
    const QModelIndex index = view.rows().index(row, column);
    // Has to come before visualRect(), which gives the cell's place at the current scroll
    // position.
    view.scrollTo(index);
    return user_.mouse(*view.viewport(), view.visualRect(index).center(), button, twice, modifiers);
}

User& GridUser::click(int row, const Target& head) const
{
    return mouse(row, head, Qt::LeftButton, false);
}

User& GridUser::doubleClick(int row, const Target& head) const
{
    return mouse(row, head, Qt::LeftButton, true);
}

User& GridUser::shiftClick(int row, const Target& head) const
{
    return mouse(row, head, Qt::LeftButton, false, Qt::ShiftModifier);
}

User& GridUser::rightClick(int row, const Target& head) const
{
    return mouse(row, head, Qt::RightButton, false);
}

User& GridUser::select(const Target& head, const QString& text) const
{
    // The whole cell text has to match, and the first match wins: among "A", "B", "B" the text "B"
    // clicks row 1.
    const auto row = column(head).indexOf(text);
    if (row < 0)
        user_.fail('"' + text + "\" is not among " + column(head).join(" | "));
    return click(static_cast<int>(row), head);
}

User& GridUser::fill(int row, const Target& head, const QString& text) const
{
    click(row, head);
    // The click must have opened a box on exactly this cell; otherwise the text would be typed
    // into some other field.
    if (!typed() || currentRow() != row || control().column() != columnOf(head))
        user_.fail('"' + head.name + "\" cannot be edited");
    return user_.enter(text);
}

QPoint GridUser::headPoint(const Target& head) const
{
    QHeaderView& heads = *control().view().horizontalHeader();
    const int column = columnOf(head);
    // The middle of the head in viewport coordinates: a section that starts at 100 and is 80 wide
    // gives x = 140.
    return {heads.sectionViewportPosition(column) + heads.sectionSize(column) / 2, heads.height() / 2};
}

User& GridUser::clickHead(const Target& head) const
{
    return user_.mouse(*control().view().horizontalHeader()->viewport(), headPoint(head));
}

User& GridUser::rightClickHead(const Target& head) const
{
    const QPoint point = headPoint(head);
    // The menu event is sent straight to the header's viewport, the widget whose coordinates
    // headPoint() uses.
    return user_.act([viewport = control().view().horizontalHeader()->viewport(), point] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
    });
}

} // namespace obrix::test

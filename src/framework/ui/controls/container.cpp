/*
 * Lays out containers of controls: captioned rows, tables, boxes side by side, rows and columns of
 * buttons, and pages behind tabs. A container picks its layout by kind, and the layout method
 * enlists each item with the form to get its widget. While rows are laid out, captions are tied to
 * the conditions of the controls they go with. Clicks on tabs and the page keys do not turn a page
 * themselves but ask the window to focus it; reveal() is what brings a page to the front.
 */
#include "framework/ui/controls/container.h"

#include "framework/ui/controls/label.h"
#include "framework/ui/form.h"
#include "framework/ui/form_window.h"
#include "framework/ui/grid/grid_view.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace obrix::ui {

namespace {

/// Its title is bold, so that it reads as a heading; a bold font on the frame would pass to all the controls in it.
class GroupFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    QSize minimumSizeHint() const override
    {
        return QGroupBox::minimumSizeHint().expandedTo(
            {QFontMetrics(titleFont()).horizontalAdvance(title() + "  "), 0});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The style places the title by these metrics, so they must be those of the bold font it
        // is painted in.
        option.fontMetrics = QFontMetrics(titleFont());
        QStylePainter painter(this);
        painter.setFont(titleFont());
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }

private:
    QFont titleFont() const
    {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }
};

constexpr int spacing = 6;
constexpr int rowSpacing = 5;
constexpr int margin = 9;

bool takesWidth(const Item& item)
{
    return item.control().traits.wide || item.control().expands();
}

/// A grid's width waits for its rows to be measured, which its height needs not.
int heightHintOf(const QWidget& widget)
{
    if (const auto* grid = dynamic_cast<const GridView*>(&widget))
        return grid->heightHint();
    return widget.sizeHint().height();
}

bool anyExpands(const Container::Row& row)
{
    return std::any_of(row.begin(), row.end(), [](const Item& item) { return item.control().expands(); });
}

/// Makes a caption share the fate of its controls: it holds while one of them does.
void follow(Control& caption, const Container::Row& items, std::vector<Predicate> Control::Traits::*conditions)
{
    std::vector<const Control*> followed;
    for (const Item& item : items) {
        if (dynamic_cast<const Label*>(&item.control()))
            continue;
        // A control without conditions always holds, so the caption needs none either. Otherwise
        // one control is enough: with one box shown if A and another if B, the caption shows if A
        // or B.
        if ((item.control().traits.*conditions).empty())
            return;
        followed.push_back(&item.control());
    }
    if (followed.empty())
        return;
    (caption.traits.*conditions).push_back([followed, conditions] {
        // The conditions are read through pointers each time the caption's are checked, so the
        // controls must live as long as the caption.
        return std::any_of(followed.begin(), followed.end(),
                           [&](const Control* control) { return allHold(control->traits.*conditions); });
    });
}

/// Asks before it turns a page, since the current box may refuse to be left.
class TabBar : public QTabBar {
public:
    std::function<void(int)> wanted;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base class is not called, so Qt does not turn the page on a click. wanted must be
        // set before the first one.
        if (const int tab = tabAt(event->pos()); tab >= 0 && tab != currentIndex() && isTabEnabled(tab))
            wanted(tab);
    }
    // Swallowed, as the wheel would turn pages without asking.
    void wheelEvent(QWheelEvent*) override {}
};

class TabWidget : public QTabWidget {
public:
    explicit TabWidget(QTabBar* bar, Pages& pages) : pages(pages)
    {
        setTabBar(bar);
        setUsesScrollButtons(false);
        setFocusPolicy(Qt::NoFocus);
        bar->setFocusPolicy(Qt::NoFocus);
    }

    Pages& pages;
};

} // namespace

/// A caption with the items up to the next one.
struct Container::Cell {
    std::optional<Item> caption;
    Row items;
};

QString Container::text() const
{
    return form().tx(title_);
}

bool Container::expands() const
{
    // Nested containers answer through this method in turn, so one expanding control deep inside
    // makes the containers round it expand.
    return std::any_of(rows.begin(), rows.end(), anyExpands);
}

QWidget* Container::createWidget()
{
    QWidget* frame = kind == Kind::Group ? new GroupFrame(text().replace('&', "&&")) : new QWidget;
    QLayout* layout = kind == Kind::Table                                     ? layTable()
                      : kind == Kind::Beside                                  ? layBeside()
                      : kind == Kind::ButtonRow || kind == Kind::ButtonColumn ? layButtons()
                                                                              : layRows();
    const int edge = kind == Kind::Group || kind == Kind::Page ? margin : 0;
    layout->setContentsMargins(edge, kind == Kind::ButtonRow && standsAlone() ? spacing : edge, edge, edge);
    frame->setLayout(layout);
    return frame;
}

/// False for a ready bar that is itself one item of a row.
bool Container::standsAlone() const
{
    return parent()->traits.wide || !parent()->parent();
}

QWidget* Container::adopt(const Item& item)
{
    return form().enlist(item.control(), this);
}

std::vector<Container::Cell> Container::cellsOf(const Row& row)
{
    std::vector<Cell> cells;
    for (const Item& item : row) {
        const auto* label = dynamic_cast<const Label*>(&item.control());
        const bool afterGap = !cells.empty() && !cells.back().items.empty() &&
                              dynamic_cast<const Gap*>(&cells.back().items.back().control());
        // A label opens a new cell only if something follows it in the row and no gap stands right
        // before it; the first must be plain, a later one a caption. Any other label joins the
        // items. So caption, box, caption, box gives two cells, while box, label gives one cell
        // without a caption.
        if (label && &item != &row.back() && !afterGap && (cells.empty() ? label->isPlain() : label->isCaption()))
            cells.push_back({item, {}});
        else if (cells.empty())
            cells.push_back({std::nullopt, {item}});
        else
            cells.back().items.push_back(item);
    }
    return cells;
}

QGridLayout* Container::newGrid() const
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(rowSpacing * form().enlargement().heightPercent / 100);
    return grid;
}

QLayout* Container::layRows()
{
    std::vector<std::vector<Cell>> lines;
    int spareColumn = 2;
    for (const Row& row : rows) {
        lines.push_back(cellsOf(row));
        // Each cell takes two columns, for caption and items. If the longest row has two cells
        // there are 4 columns, and the items of a captioned one-cell row run from column 1 to 3.
        spareColumn = std::max(spareColumn, 2 * static_cast<int>(lines.back().size()));
    }

    QGridLayout* grid = newGrid();
    grid->setColumnStretch(spareColumn - 1, 1);
    int line = 0;
    for (const std::vector<Cell>& cells : lines) {
        const auto* bar = rows[line].size() == 1 ? dynamic_cast<const Container*>(&rows[line][0].control()) : nullptr;
        const bool isFoot = bar && bar->kind == Kind::ButtonRow && &cells == &lines.back();
        const int place = isFoot ? line + 2 : line;
        for (int i = 0; i < std::ssize(cells); ++i)
            layCell(*grid, place, 2 * i, &cells[i] == &cells.back() ? spareColumn - 1 : 2 * i + 1, cells[i]);
        grid->setRowStretch(place, anyExpands(rows[line]) ? 1 : 0);
        ++line;
    }
    if (!expands())
        grid->setRowStretch(line, 1);
    return grid;
}

void Container::layCell(QGridLayout& grid, int line, int column, int lastColumn, const Cell& cell)
{
    QLabel* caption = nullptr;
    if (cell.caption) {
        Control& label = cell.caption->control();
        follow(label, cell.items, &Traits::visibleIf);
        follow(label, cell.items, &Traits::enabledIf);
        caption = static_cast<QLabel*>(adopt(*cell.caption));
        caption->setIndent(column > 0 ? spacing : 0);
        grid.addWidget(caption, line, column++);
    }

    auto* run = new QHBoxLayout;
    run->setSpacing(spacing);
    bool isTall = false;
    for (const Item& item : cell.items) {
        Control& control = item.control();
        // A label further along, such as a unit after a number, goes by the item just before it.
        // Stepping back by pointer needs the items to lie side by side in memory and this one not
        // to be the first.
        if (dynamic_cast<const Label*>(&control) && &item != &cell.items.front()) {
            follow(control, {*(&item - 1)}, &Traits::visibleIf);
            follow(control, {*(&item - 1)}, &Traits::enabledIf);
        }
        control.traits.caption = cell.caption ? &cell.caption->control() : nullptr;
        QWidget* widget = adopt(item);
        run->addWidget(widget, takesWidth(item) ? 1 : 0);
        // Only a caption minds how tall its controls are; asking a row of buttons before their words are set
        // measures each of them for nothing.
        isTall = isTall || (caption && heightHintOf(*widget) > 2.5 * widget->fontMetrics().height());
    }
    if (std::none_of(cell.items.begin(), cell.items.end(), takesWidth))
        run->addStretch(1);
    // Spans what is left: with a caption in column 0 and 3 as the last column, the run starts at 1
    // and takes 3 columns; without a caption it starts at 0 and takes 4.
    grid.addLayout(run, line, column, 1, lastColumn - column + 1);
    // Tall means over two and a half text heights, so more than 40 pixels at a height of 16.
    // Beside such a control the caption goes to the top instead of the middle.
    if (caption && isTall) {
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setContentsMargins(0, 3, 0, 0);
    }
}

QLayout* Container::layTable()
{
    QGridLayout* grid = newGrid();
    int line = 0;
    for (const Row& row : rows) {
        Control* caption = nullptr;
        int column = 0;
        for (const Item& item : row) {
            Control& control = item.control();
            // Set before the label test, so a label that becomes the caption is itself given the
            // one before it. The first label in a row becomes the caption whatever its sort, later
            // ones only if isCaption().
            control.traits.caption = caption;
            if (dynamic_cast<const Label*>(&control) && (!caption || static_cast<Label&>(control).isCaption()))
                caption = &control;
            grid->addWidget(adopt(item), line, column++);
        }
        ++line;
    }
    // A column and a row past the last ones take the spare room, which keeps the table in its top
    // left corner.
    grid->setColumnStretch(grid->columnCount(), 1);
    grid->setRowStretch(line, 1);
    return grid;
}

QLayout* Container::layBeside()
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(margin);
    for (const Row& row : rows) {
        // Only the first item of each row is used. If anything here expands, the spare width goes
        // to what expands; otherwise to what is wide.
        const Item& item = row.front();
        layout->addWidget(adopt(item), (expands() ? item.control().expands() : item.control().traits.wide) ? 1 : 0);
    }
    return layout;
}

QLayout* Container::layButtons()
{
    const Row& row = rows.front();
    auto* layout = new QBoxLayout(kind == Kind::ButtonRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout->setSpacing(spacing);
    // An item that takes width already uses up the spare room. Without one, a stretch in front
    // pushes a row of buttons to the right, and one behind keeps a column at the top.
    const bool hasGap = std::any_of(row.begin(), row.end(), takesWidth);
    if (kind == Kind::ButtonRow && !hasGap)
        layout->addStretch(1);
    for (const Item& item : row)
        layout->addWidget(adopt(item), takesWidth(item) ? 1 : 0);
    if (kind == Kind::ButtonColumn && !hasGap)
        layout->addStretch(1);
    return layout;
}

QWidget* Pages::createWidget()
{
    auto* bar = new TabBar;
    auto* tabs = new TabWidget(bar, *this);
    // There is one tab for each row, in order; the click handler, turn() and refresh() use a tab's
    // number as the row's index.
    for (const Row& row : rows) {
        Control& page = row.front().control();
        // A page that is not on offer keeps its tab, greyed out; the tab widget alone shows and hides pages.
        for (Predicate& holds : std::exchange(page.traits.visibleIf, {}))
            page.traits.enabledIf.push_back(std::move(holds));
        QWidget* widget = form().enlist(page, this);
        tabs->addTab(widget, page.text());
    }
    bar->wanted = [this](int tab) { form().window().focus(rows[tab].front().control(), Key::Mouse); };

    // The keys turn the pages that hold the focus; where none do, those laid out first. The first pages' keys are
    // the ones that answer, so each set's keys look for the set to turn.
    FormWindow& window = form().window();
    const auto turnFocused = [this, &window](int step) {
        // Walks outwards from the focused widget, so pages inside a page are turned before the set
        // round them.
        for (QWidget* at = window.focusWidget(); at && at != &window; at = at->parentWidget())
            if (auto* holding = dynamic_cast<TabWidget*>(at))
                return holding->pages.turn(step);
        turn(step);
    };
    window.addShortcut(Qt::CTRL | Qt::Key_Tab, [turnFocused] { turnFocused(1); });
    window.addShortcut(Qt::CTRL | Qt::Key_PageDown, [turnFocused] { turnFocused(1); });
    window.addShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, [turnFocused] { turnFocused(-1); });
    window.addShortcut(Qt::CTRL | Qt::Key_PageUp, [turnFocused] { turnFocused(-1); });
    return tabs;
}

const Control* pageOf(const Control& control)
{
    // Gives the innermost page that holds the control, or the control itself if it is a page, and
    // null outside any pages.
    for (const Control* at = &control; at->parent(); at = at->parent())
        if (dynamic_cast<const Pages*>(at->parent()))
            return at;
    return nullptr;
}

void Pages::turn(int step)
{
    const auto* tabs = static_cast<QTabWidget*>(widget());
    int tab = tabs->currentIndex();
    // Adding the count keeps a step back from going below zero: of 3 tabs, back from 0 is (0 - 1 +
    // 3) % 3 = 2. Disabled tabs are passed over, and the loop ends at the starting tab if no other
    // is enabled. There must be at least one tab.
    do
        tab = (tab + step + tabs->count()) % tabs->count();
    while (!tabs->isTabEnabled(tab) && tab != tabs->currentIndex());
    form().window().focus(rows[tab].front().control());
}

void Pages::reveal(Control& page)
{
    static_cast<QTabWidget*>(widget())->setCurrentWidget(page.widget());
}

void Pages::refresh()
{
    auto* tabs = static_cast<QTabWidget*>(widget());
    // The conditions include those createWidget() moved over from visibleIf, so a page that would
    // have been hidden is greyed out here.
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabEnabled(tab, allHold(rows[tab].front().control().traits.enabledIf));
}

Part block(std::function<void(Form&)> rows)
{
    auto container = std::make_shared<Container>(Container::Kind::Rows);
    container->describe = std::move(rows);
    return Part(container);
}

} // namespace obrix::ui

/*
 * Drives a grid over a three-record journal by keys, clicks and dialogs, and checks what it then
 * shows, stores, exports or paints. Most tests call the fixture's open(), which starts a form that
 * stays open while the test body steers it; "konec" and finish() then end it before the locals
 * that its hooks hold by reference go away. A second workstation on the same data plays another
 * user, whose writes have to reach the open list. The painting tests render one widget in two
 * ways, or beside a plain Qt widget, and compare the images for equality. Row numbers, sums and
 * widths expected below follow from the fixture's records and from what each test appends to them.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/formats/ini_file.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/grid/column_tools.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "support/core/files.h"
#include "support/ui/grid_user.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace obrix::ui {
namespace {

using testing::Each;
using testing::ElementsAre;

// The amount stands on either side of the entry, so the difference is taken without its sign: the
// second record, 0 - 300, shows 300.
Decimal turnover(const Hlaknif& line)
{
    return (line.md - line.dal).abs();
}

/// A small journal browser.
class GridBrowsing : public test::FormTest {
public:
    // These become records 1 to 3 and, unsorted, rows 0 to 2. Tests rely on their details: the
    // third is the one locked record, its account has four digits, so that zero filling shows as
    // 01100, and the notes sort by the Czech alphabet as Hrad, Chata, Novostav.
    GridBrowsing()
    {
        books.hlaknif.append({.obdobi = {2012, 1}, .ucet = 21100, .md = 1234.56_d, .pozn = "Novostav"});
        books.hlaknif.append({.obdobi = {2012, 2}, .ucet = 60200, .dal = 300, .pozn = "Chata d'Or"});
        books.hlaknif.append({.obdobi = {2012, 3}, .ucet = 1100, .md = 50, .pozn = "Hrad a novostavba", .zamk = true});
    }

    // Column indexes used in the tests come from the order here. The hidden "Stř." still takes
    // index 2, so "Účet" is 1, "Obrat" 3, "Poznámka k předpisu" 4, and the first column that
    // adjust adds is 5.
    void open(const std::function<void(const Grid<Hlaknif>&)>& adjust = {})
    {
        // The function goes on running after open() has returned, so it takes a copy of adjust; a
        // reference would be left dangling once the caller's argument is gone.
        user.start([this, adjust] {
            // The grid is a local of the started function. The buttons below may hold it by
            // reference because form.run() comes last and keeps this scope alive until the form
            // closes.
            const Grid lines(books.hlaknif, {{"Obd.", Hlaknif::Obdobi}});
            lines.column("Účet", Hlaknif::Ucet, station.cfpic).zeroFilled().markIf(Hlaknif::Zamk);
            lines.column("Stř.", Hlaknif::Str).visibleIf(false);
            lines.column("Obrat", turnover);
            lines.column("Poznámka k předpisu", Hlaknif::Pozn).finds("Hledej v poznámce:");
            lines.sortable().onRowChange([this, lines] { visited.push_back(lines.recno()); });
            // Runs before the form is laid out, so columns, filters, hooks and a starting row set
            // by a test are in force when the grid first appears.
            if (adjust)
                adjust(lines);
            Form form(books, "Účetní deník");
            form.row(lines);
            form.buttons(button("filtr", [&] { lines.askFilter(books, filter); }).returnsFocus(),
                         button("export", [&] { lines.exportToFile(); }).returnsFocus(), closeButton());
            form.run();
        });
    }

    // A member, so that a test can still ask it for its rows and its description after the dialog
    // has closed. The period 2012/03 is the value that the dialog starts with for that field, and
    // FilterDialogNarrowsTheList accepts it without typing one.
    const Filter<Hlaknif> filter{{"Období", Hlaknif::Obdobi, "9999/99", Period(2012, 3)},
                                 {"Obrat", turnover, "99999.99"},
                                 {"Poznámka", Hlaknif::Pozn},
                                 {"Zamčeno", Hlaknif::Zamk}};
    // Record numbers, not row numbers, in the order in which the row hook reported them; 0 stands
    // for no current row.
    std::vector<RecordNumber> visited;
    test::GridUser grid{user};
};

// Sorting must carry the cursor along with its record, and must also leave that record on the same
// line of the screen.
TEST_F(GridBrowsing, SortsAndKeepsTheRowOnItsLine)
{
    open();
    EXPECT_EQ(grid.rows().last(), "2012/03|01100|50,00|Hrad a novostavba");
    EXPECT_EQ(grid.background(2, "Účet"), marks::blue);
    grid.clickHead("Poznámka k předpisu");
    // In Czech "ch" follows "h", so the notes run Hrad, Chata, Novostav and the amounts 50, 300, 1
    // 234,56. A plain comparison of letters would put Chata first. The cursor stood on Novostav
    // and goes with it to row 2.
    EXPECT_THAT(grid.column("Obrat"), ElementsAre("50,00", "300,00", "1 234,56"));
    EXPECT_EQ(grid.currentRow(), 2);
    user.click("konec").finish();

    // The new amounts 1 to 200 contain a second 50, so the record under the cursor ties with
    // another one.
    books.transaction([&] {
        for (int amount = 1; amount <= 200; ++amount)
            books.hlaknif.append({.md = amount});
    });
    open();
    // The scroll bar counts rows here, so the difference is the line of the screen on which the
    // cursor stands.
    const auto screenLine = [&] { return grid.currentRow() - grid.control().view().verticalScrollBar()->value(); };
    user.press(Qt::Key_Down, 2);
    // Two steps down lead to record 3 with its 50. Ascending, 49 smaller amounts precede it, hence
    // row 49, ahead of the later 50. Descending, 1 234,56, 300 and the 150 amounts from 200 to 51
    // fill rows 0 to 151; the other 50 takes 152 and record 3 takes 153, so ties are turned round
    // too.
    for (const auto& [head, row] : {std::pair("< Obrat", 49), {"> Obrat", 153}, {"< Obrat", 49}}) {
        grid.clickHead("Obrat");
        EXPECT_THAT(grid.heads(), testing::Contains(head));
        EXPECT_EQ(grid.currentRow(), row);
        EXPECT_EQ(screenLine(), 2);
    }
}

// Refusing a sort must leave both the order and the head without its mark. The reason is asked for
// at each click, so the same grid sorts as soon as the condition is met.
TEST_F(GridBrowsing, AGridThatCannotSortNowSaysWhyAndKeepsItsOrder)
{
    bool whole = false;
    // The hook keeps a reference to the local, which lets the test change the answer while the
    // form is open.
    open([&whole](const Grid<Hlaknif>& lines) { lines.tellsWhyUnsorted([&whole] { return whole; }); });
    const auto before = grid.column("Obrat");
    grid.clickHead("Obrat");
    EXPECT_EQ(user.shownNotice(), "Data nelze přetřídit ... ");
    user.readNotice();
    // Empties the collected notices, so that the check after the second click sees no leftover of
    // the first refusal.
    user.takeNotices();
    EXPECT_EQ(grid.column("Obrat"), before);
    EXPECT_THAT(grid.heads(), testing::Not(testing::Contains("< Obrat")));
    whole = true;
    grid.clickHead("Obrat");
    EXPECT_THAT(grid.column("Obrat"), ElementsAre("50,00", "300,00", "1 234,56"));
    EXPECT_THAT(user.takeNotices(), testing::Not(testing::Contains(QString("Data nelze přetřídit ... "))));
    user.click("konec").finish();

    // No record has the account 999, so the list is empty, and that gives a reason of its own
    // without any condition being passed.
    open([](const Grid<Hlaknif>& lines) { lines.tellsWhyUnsorted().filter(Hlaknif::Ucet == 999); });
    grid.clickHead("Obrat");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Tabulka neobsahuje záznamy ... "));
    EXPECT_THAT(grid.heads(), testing::Not(testing::Contains("< Obrat")));
    user.click("konec").finish();
}

// Column 4 is the note. Its width consists of text and some fixed room, so twice the font size
// need not double it; more than one and a half times the old width shows that it was measured
// again.
TEST_F(GridBrowsing, MeasuresItsColumnsAgainInANewFont)
{
    open();
    GridView& view = grid.control().view();
    const int before = view.columnWidth(4);
    QFont larger = view.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    view.setFont(larger);
    EXPECT_GT(view.columnWidth(4), before * 3 / 2);
    user.click("konec").finish();
}

// The notes grow from 1 to 60 letters, which gives the grid something to scroll across. Both bars
// are moved off their start so that the lines are compared on a view cut at its edges, not just at
// its origin.
TEST_F(GridBrowsing, DrawsTheLinesBetweenItsCellsAsQtWould)
{
    books.transaction([&] {
        for (int amount = 1; amount <= 60; ++amount)
            books.hlaknif.append({.md = amount, .pozn = QString(amount, u'x')});
    });
    open();
    GridView& view = grid.control().view();
    view.verticalScrollBar()->setValue(7);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    // Must be grabbed before the style is set below: this image has the lines as the grid draws
    // them, the next one as Qt draws solid lines.
    const QImage ours = view.viewport()->grab().toImage();
    view.setGridStyle(Qt::SolidLine);
    EXPECT_TRUE(ours == view.viewport()->grab().toImage());
    user.click("konec").finish();
}

/// A cell of text is painted from what the model gives it, as Qt's delegate takes it from data(): its text, with a
/// break as a line separator, its alignment and the colours of the column, of the row and of a locked row.
TEST_F(GridBrowsing, PaintsItsCellsOfTextFromWhatTheModelGivesThem)
{
    // Becomes row 3. It brings the line break, the account 1 that picks the row's cyan ground, and
    // the value on which the "Chyba" column throws.
    books.hlaknif.append({.ucet = 1, .md = 7, .pozn = "dva\nřádky"});
    // The colours come from three sources that can meet in one cell: the row's hooks, the lock and
    // the column's own hook. Column 5 is "Chyba" and column 6 "Barva".
    open([](const Grid<Hlaknif>& lines) {
        lines.lockedIf([](const Hlaknif& line) { return line.zamk; })
            .background([](const Hlaknif& line) { return line.ucet == 1 ? marks::cyan : QColor(); })
            .textColour([](const Hlaknif& line) { return line.md == 50 ? marks::red : QColor(); });
        lines.column("Chyba", [](const Hlaknif& line) -> QString {
            if (line.ucet == 1)
                throw std::runtime_error("no text");
            return "text";
        });
        lines.column("Barva", Hlaknif::Ucet).background([](const Hlaknif& line) {
            return line.ucet == 60200 ? marks::blue : QColor();
        });
    });
    const GridModel& model = grid.control().view().rows();
    // Goes through the hidden column as well, since the model counts it. The look made for
    // painting must agree with the answers that Qt's roles give for the same cell.
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            SCOPED_TRACE(testing::Message() << row << " " << column);
            const QModelIndex index = model.index(row, column);
            const GridModel::Look look = model.look(index);
            EXPECT_EQ(look.text, model.data(index, Qt::DisplayRole).toString().replace(u'\n', QChar::LineSeparator));
            EXPECT_EQ(look.alignment.value().toInt(), model.data(index, Qt::TextAlignmentRole).toInt());
            EXPECT_EQ(look.background, qvariant_cast<QBrush>(model.data(index, Qt::BackgroundRole)));
            // Without a colour of its own the cell gives an invalid variant, which has to match an
            // invalid QColor in the look.
            const QVariant foreground = model.data(index, Qt::ForegroundRole);
            EXPECT_EQ(look.textColour, foreground.isValid() ? qvariant_cast<QBrush>(foreground).color() : QColor());
        }
    // A column whose function throws shows a question mark instead of bringing down the painting.
    EXPECT_EQ(model.look(model.index(3, 5)).text, "?");
    EXPECT_EQ(model.look(model.index(3, 4)).text, QString("dva") + QChar(QChar::LineSeparator) + "řádky");
    // Row 2 is the locked one: the lock gives it the grey ground, while its amount of 50 still
    // turns the text red. Row 1 is blue in "Barva" alone, for its account 60200, and row 3 is cyan
    // from the row's hook.
    EXPECT_EQ(model.look(model.index(2, 0)).background, QBrush(marks::grey));
    EXPECT_EQ(model.look(model.index(2, 0)).textColour, marks::red);
    EXPECT_EQ(model.look(model.index(1, 6)).background, QBrush(marks::blue));
    EXPECT_EQ(model.look(model.index(3, 1)).background, QBrush(marks::cyan));
    user.click("konec").finish();
    // The failure is logged, and once, however often the cell is painted.
    const QString log = formats::decode(test::readFile(startFolder / "chyby.!!!"));
    EXPECT_EQ(log.count("no text"), 1) << log.toStdString();
}

// The boxes may be copied from an earlier drawing, and a copy must not differ from a fresh one by
// a single pixel.
TEST_F(GridBrowsing, DrawsItsTickBoxesAsTheStyleDrawsThemOnEveryGround)
{
    // Ticked and not, on a ground of the row, of the viewport and of the cursor's row, as the cursor moves.
    books.transaction([&] {
        // Every third line is ticked and every even one is pink, so the combinations all occur: 1
        // is plain, 2 pink, 3 ticked, 6 ticked on pink.
        for (int line = 1; line <= 8; ++line)
            books.hlaknif.append({.ucet = line, .pozn = "x", .zamk = line % 3 == 0});
    });
    open([](const Grid<Hlaknif>& lines) {
        lines.column("Zamčeno", Hlaknif::Zamk).editable().background([](const Hlaknif& line) {
            return line.ucet % 2 == 0 ? QColor(255, 192, 203) : QColor();
        });
    });
    GridView& view = grid.control().view();
    QWidget& cells = *view.viewport();
    // Painted on an image that a copy would not come out the same on, the boxes are drawn by the style.
    const auto paintedOn = [&](QImage::Format format) {
        QImage image(cells.size(), format);
        image.fill(Qt::black);
        cells.render(&image);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // The second round runs after the cursor has moved a row down and a column to the right, so
    // the boxes are compared again with another row highlighted.
    for (const int times : {1, 2}) {
        const QImage drawn = paintedOn(QImage::Format_ARGB32);
        EXPECT_TRUE(paintedOn(QImage::Format_ARGB32_Premultiplied) == drawn) << times;
        EXPECT_TRUE(paintedOn(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied) == drawn)
            << times;
        user.press(Qt::Key_Down).press(Qt::Key_Right);
    }
    user.click("konec").finish();
}

/// Hands each cell over to another delegate, which makes the grid leave its painting to QTableView.
class HandingOver : public QStyledItemDelegate {
public:
    // Keeps a reference and takes no ownership; the delegate handed in must outlive this one.
    explicit HandingOver(QAbstractItemDelegate& to) : to_(to) {}

    // Passes on the painting alone. Sizes and editors would still come from QStyledItemDelegate,
    // so this suits a swap around one rendering, not lasting use in a grid.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        to_.paint(painter, option, index);
    }

private:
    QAbstractItemDelegate& to_;
};

// Compares two ways to the same picture: the grid painting its cells itself, and QTableView
// calling the grid's delegate cell by cell. A change to the grid's own painting has to keep every
// pixel of the second.
TEST_F(GridBrowsing, PaintsItsCellsInThePixelsThatQtsOwnViewGivesThem)
{
    // Rows of their own ground and of the viewport's, locked and not, with a column of tick boxes.
    books.transaction([&] {
        for (int line = 1; line <= 40; ++line)
            books.hlaknif.append(
                {.ucet = line, .md = line, .pozn = QString("řádek %1").arg(line), .zamk = line % 4 == 0});
    });
    open([](const Grid<Hlaknif>& lines) {
        lines.lockedIf([](const Hlaknif& line) { return line.zamk && line.ucet % 8 == 0; });
        lines.column("Zamčeno", Hlaknif::Zamk).editable().background([](const Hlaknif& line) {
            return line.ucet % 3 == 0 ? QColor(255, 192, 203) : QColor();
        });
    });
    GridView& view = grid.control().view();
    QWidget& cells = *view.viewport();
    const int row = view.rowHeight(0);
    const QRect whole = cells.rect();
    // Parts that overlap, so that a cell lies in several of the region's bands.
    const QRegion parts = QRegion(0, row / 2, whole.width() / 2, 3 * row) +
                          QRegion(whole.width() / 3, 2 * row, whole.width() / 2, 4 * row) +
                          QRegion(whole.width() - 40, 0, 40, whole.height());
    // Renders just the region; whatever lies outside it stays black in both images, so painting
    // beyond the region would show as a difference.
    const auto painted = [&](const QRegion& region) {
        QImage image(cells.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        cells.render(&image, {}, region);
        return image;
    };
    // The view does not own its delegate, so the original is remembered here and put back after
    // each swap. It must be back in place before handing goes out of scope.
    QAbstractItemDelegate* ours = view.itemDelegate();
    HandingOver handing(*ours);
    const auto compare = [&](const char* state) {
        // The whole viewport and the overlapping parts are each painted twice, since what is drawn
        // at first may be reused the second time.
        for (const QRegion& region : {QRegion(whole), parts})
            for (const int time : {1, 2}) {
                const QImage own = painted(region);
                view.setItemDelegate(&handing);
                const QImage qts = painted(region);
                view.setItemDelegate(ours);
                EXPECT_TRUE(own == qts) << state << ", " << region.rectCount() << " parts, " << time;
            }
    };
    // The states build on one another: the moved and hidden columns stay so for the scrolled,
    // mirrored and disabled comparisons.
    compare("opened");
    user.press(Qt::Key_Down, 2).press(Qt::Key_Right);
    compare("the cursor moved");
    QHeaderView& heads = *view.horizontalHeader();
    // Section 5, the added column of tick boxes, goes to the front. moveSection() takes visual
    // positions, hence the lookup; from here on the order on the screen differs from the order in
    // the model.
    heads.moveSection(heads.visualIndex(5), 0);
    view.setColumnHidden(3, true);
    compare("a column moved and another hidden");
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    view.verticalScrollBar()->setValue(9);
    compare("scrolled");
    view.setLayoutDirection(Qt::RightToLeft);
    compare("right to left");
    view.setLayoutDirection(Qt::LeftToRight);
    view.setEnabled(false);
    compare("disabled");
    view.setEnabled(true);
    user.click("konec").finish();
}

TEST_F(GridBrowsing, DrawsItsTextsAsTheyAreDrawnWhereNoCopyCanBe)
{
    // The same texts on the viewport's ground and on a row's own, in two colours, to the left and to the right, in
    // cells of two widths, under the cursor and not, and one too long for its column.
    books.transaction([&] {
        for (int line = 1; line <= 12; ++line)
            books.hlaknif.append({.ucet = line,
                                  .md = line % 3,
                                  .pozn = line == 7 ? QString(70, u'W') : QString("řádek %1").arg(line % 3)});
    });
    open([](const Grid<Hlaknif>& lines) {
        lines.column("Znovu", Hlaknif::Pozn)
            .background([](const Hlaknif& line) { return line.ucet % 2 == 0 ? QColor(255, 192, 203) : QColor(); })
            .textColour([](const Hlaknif& line) { return line.ucet > 6 ? marks::red : QColor(); });
        // The same texts in a narrower cell, on the same ground and in the same colour.
        lines.column("Úžeji", Hlaknif::Pozn).chars(12);
    });
    QWidget& cells = *grid.control().view().viewport();
    // As on the screen, where a painter takes the direction of its widget.
    const auto paintedOn = [&](QImage::Format format) {
        QImage image(cells.size(), format);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setLayoutDirection(Qt::LeftToRight);
        cells.render(&painter);
        // The painter has to let go of the image before the image is converted and returned.
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // A look is drawn where it is when first seen, drawn aside the next time, and copied after that; on an image that
    // a copy would not come out the same on, it is always drawn.
    for (const char* moved : {"at the start", "a row down", "a row down again"}) {
        for (const int time : {1, 2, 3}) {
            const QImage drawn = paintedOn(QImage::Format_ARGB32);
            EXPECT_TRUE(paintedOn(QImage::Format_ARGB32_Premultiplied) == drawn) << moved << " " << time;
            EXPECT_TRUE(paintedOn(QImage::Format_RGB32) == drawn) << moved << " " << time;
        }
        user.press(Qt::Key_Down);
    }
    user.click("konec").finish();
}

// The bars are set to many lengths and positions and held against a plain QScrollBar given the
// same values.
TEST_F(GridBrowsing, DrawsItsScrollBarsAsQtDrawsThem)
{
    books.transaction([&] {
        for (int amount = 1; amount <= 300; ++amount)
            books.hlaknif.append({.md = amount, .pozn = QString(amount % 70, u'x')});
    });
    open();
    GridView& view = grid.control().view();
    const auto drawn = [](QWidget& bar) {
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        bar.render(&image);
        return image;
    };
    // The lambda and the loop serve both bars; across merely decides which side of the rectangle
    // is varied and which keeps the bar's thickness.
    for (QScrollBar* ours : {view.verticalScrollBar(), view.horizontalScrollBar()}) {
        const bool across = ours->orientation() == Qt::Horizontal;
        // The grid may be narrow enough to need no handle across; one is given there.
        if (ours->maximum() == 0) {
            ours->setRange(0, 600);
            ours->setPageStep(200);
        }
        // Beside ours, so that it has the same palette and style; gone before the form.
        auto theirs = std::make_unique<QScrollBar>(ours->orientation(), &view);
        // Long and short, at the start, in the middle and at the end, where the handle lies across a band or in the
        // last.
        for (const int length : {900, 400, 130, 64, 30})
            for (const int value : {0, 1, 150, ours->maximum()}) {
                // The fixed values are cut to the range: with a range up to 600 the handle stands
                // at 0, 1, 150 and 600, with one up to 100 the last two are both 100.
                ours->setValue(std::min(value, ours->maximum()));
                // The range goes before the value, because a bar confines its value to its range.
                // A new QScrollBar reaches to 99, so 150 set first would stay at 99.
                theirs->setRange(ours->minimum(), ours->maximum());
                theirs->setPageStep(ours->pageStep());
                theirs->setValue(ours->value());
                ours->resize(across ? QSize(length, ours->height()) : QSize(ours->width(), length));
                theirs->resize(ours->size());
                // A bar draws each look once, and copies it when it comes again.
                const QImage expected = drawn(*theirs);
                for (const int time : {1, 2})
                    EXPECT_TRUE(drawn(*ours) == expected)
                        << (across ? "across " : "down ") << length << " " << value << " " << time;
            }
    }
    user.click("konec").finish();
}

// Sizes are compared as well as pixels, because the grid works out the room for its heads itself
// and must arrive at Qt's numbers.
TEST_F(GridBrowsing, DrawsItsHeadsAsQtDrawsThemPaddedByAStyleSheet)
{
    // Heads that the grid measures itself, and some that it leaves to Qt: accents, a mnemonic sign, letters of
    // another font, blanks around the text, two lines.
    open([](const Grid<Hlaknif>& lines) {
        for (const char* head : {"Ďábelské čárky ŽŘ", "A && B", "W", "合計 Σ", "  Účet", "Účet  ", "i", "Dvě\nřádky"})
            lines.column(head, Hlaknif::Pozn);
    });
    GridView& view = grid.control().view();
    QHeaderView& ours = *view.horizontalHeader();
    const auto drawn = [](QWidget& heads, qreal ratio) {
        // The image has the size in device pixels: 100 by 20 at a ratio of 1.25 makes 125 by 25.
        // The ratio set on it lets the widget still paint in its own units and fill the image.
        QImage image((QSizeF(heads.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        heads.render(&image);
        return image;
    };
    const auto compare = [&](const char* state) {
        // Beside ours, so that it has the same font, palette and state; gone before the form.
        QHeaderView theirs(Qt::Horizontal, &view);
        theirs.setStyleSheet("QHeaderView::section { padding: 1px 5px; }");
        theirs.setHighlightSections(true);
        theirs.setMinimumSectionSize(ours.minimumSectionSize());
        // The model comes before the loop below, since the sections that are hidden and resized
        // there exist only once a model is set.
        theirs.setModel(&view.rows());
        for (int column = 0; column < ours.count(); ++column) {
            // The hidden "Stř." has to be hidden here too, or the heads after it would be shifted
            // against ours.
            theirs.setSectionHidden(column, ours.isSectionHidden(column));
            theirs.resizeSection(column, ours.sectionSize(column));
        }
        theirs.resize(ours.size());
        // The heads are as wide as the grid's columns.
        EXPECT_EQ(theirs.sizeHint().height(), ours.sizeHint().height()) << state;
        for (int column = 0; column < ours.count(); ++column)
            EXPECT_EQ(theirs.sectionSizeHint(column), ours.sectionSizeHint(column)) << state << " head " << column;
        // Each look of a head is drawn once and copied when it comes again.
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
            for (const int time : {1, 2})
                EXPECT_TRUE(drawn(theirs, ratio) == drawn(ours, ratio)) << state << " at " << ratio << " " << time;
    };
    compare("plain");
    // The sorted head is underlined, and its kept size is that of its text with the mark.
    grid.clickHead("Obrat");
    // Stops the test if the click did not sort, since the comparison called "sorted" would
    // otherwise repeat the plain one.
    ASSERT_THAT(grid.heads(), testing::Contains("< Obrat"));
    compare("sorted");
    view.setLayoutDirection(Qt::RightToLeft);
    compare("right to left");
    user.click("konec").finish();
}

// A computed column may read variables outside its row, so its texts cannot be kept with the rows:
// any row hook may have changed them.
TEST_F(GridBrowsing, ShowsWhatAComputedColumnSaysOnceAHookHasChangedIt)
{
    QString state = "první", suffix;
    // Both hooks work on locals of the test by reference. The row hook also runs on opening, which
    // is why "první" is gone before the first check, and all three rows show the same text because
    // they share one variable.
    open([&](const Grid<Hlaknif>& lines) {
        lines.column("Stav", [&](const Hlaknif&) { return state + suffix; });
        lines.onRowChange([&] { state = QString("řádek %1").arg(lines.recno()); });
    });
    EXPECT_THAT(grid.column("Stav"), ElementsAre("řádek 1", "řádek 1", "řádek 1"));
    user.press(Qt::Key_Down);
    EXPECT_THAT(grid.column("Stav"), ElementsAre("řádek 2", "řádek 2", "řádek 2"));
    // The rows stay as they were read, and the computed column is measured again all the same.
    const GridView& view = grid.control().view();
    const auto measured = [&] { return view.columnLayout().back().width; };
    const int before = measured();
    // Changing the variable alone tells the grid nothing. The step up is what makes it ask again,
    // and the hook then sets the first half of the text to "řádek 1".
    suffix = ": široká mohutná měšťanská vila";
    user.press(Qt::Key_Up);
    EXPECT_THAT(grid.column("Stav"), Each(QString("řádek 1: široká mohutná měšťanská vila")));
    EXPECT_GT(measured(), before);
    user.click("konec").finish();
}

// The counterpart of the computed column above: texts of plain fields may be kept, but no longer
// than until the rows are next refreshed.
TEST_F(GridBrowsing, ShowsAndMeasuresAFieldAsItIsStoredNowOnceTheRowsAreReadAgain)
{
    // Fields alone, whose texts the grid keeps while it holds their rows.
    user.start([this] {
        const Grid lines(books.hlaknif, {{"Účet", Hlaknif::Ucet}, {"Poznámka", Hlaknif::Pozn}});
        Form form(books, "Účetní deník");
        form.row(lines);
        // Writes to the table past the grid, so nothing but a refresh after the button's hook can
        // bring the new text to the screen.
        form.buttons(button("opravit", [this] { books.hlaknif.edit(3, [](Hlaknif& line) { line.pozn = "Hrad"; }); })
                         .returnsFocus(),
                     closeButton());
        form.run();
    });
    const GridView& view = grid.control().view();
    const auto measured = [&] { return view.columnLayout()[1].width; };
    const int opened = measured();
    EXPECT_THAT(grid.column("Poznámka"), ElementsAre("Novostav", "Chata d'Or", "Hrad a novostavba"));
    // Another station's write, and a hook's own, each reach the screen at the next refresh, however often the rows
    // were shown before; a longer text widens its column.
    test::Workstation second(*this);
    second.books.hlaknif.edit(2, [](Hlaknif& line) { line.pozn = "ŠIROKÁ MOHUTNÁ MĚŠŤANSKÁ VILA"; });
    // The key press gives the grid its occasion to refresh; the write of the other station does
    // not by itself repaint this list.
    user.press(Qt::Key_Down);
    EXPECT_THAT(grid.column("Poznámka"), ElementsAre("Novostav", "ŠIROKÁ MOHUTNÁ MĚŠŤANSKÁ VILA", "Hrad a novostavba"));
    EXPECT_GT(measured(), opened);
    user.click("opravit");
    EXPECT_THAT(grid.column("Poznámka"), ElementsAre("Novostav", "ŠIROKÁ MOHUTNÁ MĚŠŤANSKÁ VILA", "Hrad"));
    user.click("konec").finish();
}

TEST_F(GridBrowsing, ShowsARowHeldInMemoryAsItIsWhileAHookWaitsForTheUser)
{
    // The grid shows this vector itself rather than a copy, as the change made by the button
    // proves, so the vector has to outlive the form.
    std::vector<Hlaknif> lines{{.ucet = 1, .pozn = "před"}, {.ucet = 2, .pozn = "jiný"}};
    user.start([&] {
        const Grid held(lines);
        held.column("Poznámka", Hlaknif::Pozn);
        Form form(books, "Řádky");
        form.row(held);
        form.buttons(button("změnit",
                            [&] {
                                lines[0].pozn = "po";
                                // The notice holds up the hook until the user answers, so the hook
                                // has not returned yet when the new text is checked.
                                oznam(books, "Změněno");
                            })
                         .returnsFocus(),
                     closeButton());
        form.run();
    });
    const GridModel& shown = grid.control().view().rows();
    EXPECT_EQ(shown.index(0, 0).data().toString(), "před");
    user.click("změnit");
    EXPECT_EQ(shown.index(0, 0).data().toString(), "po");
    user.ok("Změněno").click("konec").finish();
}

// The list and the card opened over it move through one position: what the card leafs to is where
// the list stands afterwards.
TEST_F(GridBrowsing, SharesItsPositionWithACard)
{
    open([this](const Grid<Hlaknif>& lines) {
        // No record is later than 2012/03, so the list opens without a current row; this is the
        // case that the check in onChoose turns away.
        lines.seek(Hlaknif::Obdobi > Period(2012, 3));
        lines.onChoose([this, position = Position<Hlaknif>(lines)] {
            if (!position.current())
                return;
            Form card(books, "Doklad");
            // Asks the position again each time the value is shown, so the card follows every move
            // without being told.
            card.row("Poznámka:", shown([&] { return position.current()->pozn; }));
            card.buttons(zq_navigh([&](Move move) { position.move(move); }), closeButton());
            card.run();
        });
    });
    EXPECT_EQ(grid.currentRow(), -1);
    // The first Return finds no row and opens nothing. Up goes to the last record, 3, and Return
    // opens the card on it. PageDown has nowhere to go, and PageUp leads to record 2.
    user.press(Qt::Key_Return).press(Qt::Key_Up).press(Qt::Key_Return).press(Qt::Key_PageDown).press(Qt::Key_PageUp);
    EXPECT_EQ(user.value("Poznámka:"), "Chata d'Or");

    test::Workstation second(*this);
    // The first record goes while the card is open, so record 2 moves from row 1 to row 0; the
    // cursor must follow the record, not the row number.
    second.books.hlaknif.remove(1);
    user.press(Qt::Key_Escape);
    EXPECT_THAT(grid.column("Účet"), ElementsAre("60200", "01100"));
    EXPECT_EQ(grid.currentRow(), 0);
    // 0 for the opening without a row, then records 3 and 2. Neither the vain PageDown nor the
    // shift of rows after the deletion counts as a new row.
    EXPECT_THAT(visited, ElementsAre(0, 3, 2));
}

// A long list is read in portions, and the count grows as the cursor goes down. Reading on must
// neither skip nor repeat a row.
TEST_F(GridBrowsing, ReadsALongListAsFarAsItIsLookedAt)
{
    books.transaction([&] {
        for (int amount = 1; amount <= 2500; ++amount)
            books.hlaknif.append({.ucet = 31100, .md = amount});
    });
    open();
    const int firstRead = grid.count();
    // Three records of the fixture and 2500 new ones make 2503; fewer means that the list was not
    // read to its end.
    EXPECT_LT(firstRead, 2503);
    // A tenth of the count in pages passes the end of the first portion if a page holds ten rows
    // or more; the next check confirms that it was passed.
    user.press(Qt::Key_PageDown, firstRead / 10).press(Qt::Key_Down, 5);
    EXPECT_GE(grid.currentRow(), firstRead);
    // The three first records shift the amounts, so row n holds the amount n - 2, for instance
    // 2500 in row 2502. The blank between thousands is taken out to match the plain number.
    EXPECT_EQ(grid.current("Obrat").remove(u' '), QString::number(grid.currentRow() - 2) + ",00");

    // Another station's line comes in while the list is half read; it is listed once, at its place.
    test::Workstation second(*this);
    second.books.hlaknif.append({.ucet = 32100, .dal = 7});
    user.press(Qt::CTRL | Qt::Key_End);
    EXPECT_EQ(grid.count(), 2504);
    EXPECT_EQ(grid.currentRow(), 2503);
    EXPECT_EQ(grid.current("Účet"), "32100");
    EXPECT_EQ(grid.cell(2502, "Obrat"), "2 500,00");
    user.click("konec").finish();
}

// Seeking has to read up to the row sought, and no further than it needs.
TEST_F(GridBrowsing, OpensOnARowFarDownHavingReadOnlyAsFarAsIt)
{
    books.transaction([&] {
        for (int amount = 1; amount <= 4000; ++amount)
            books.hlaknif.append({.obdobi = {2012, amount == 2000 ? 5 : 1}, .ucet = 31100, .md = amount});
    });
    open([](const Grid<Hlaknif>& lines) { lines.seek(Hlaknif::Obdobi == Period(2012, 5)); });
    // Three records and the amounts 1 to 1999 lie before it, which makes 2002 rows and so the
    // index 2002.
    EXPECT_EQ(grid.currentRow(), 2002);
    EXPECT_EQ(grid.current("Obrat"), "2 000,00");
    EXPECT_LT(grid.count(), 4003);

    // The rows on the screen are read again once another station has changed one.
    test::Workstation second(*this);
    // The key of the current row names the record to the other station; it is not the row number.
    second.books.hlaknif.edit(grid.control().list().key(), [](Hlaknif& line) { line.md = 7; });
    user.press(Qt::Key_Down).press(Qt::Key_Up);
    EXPECT_EQ(grid.current("Obrat"), "7,00");
    // Reads the rest. The count of 4003 and the changed amount in its old place show that the
    // portions join without a gap or a double.
    user.press(Qt::CTRL | Qt::Key_End);
    EXPECT_EQ(grid.count(), 4003);
    EXPECT_EQ(grid.cell(2002, "Obrat"), "7,00");
    user.click("konec").finish();
}

// The viewport is made to end in the middle of a row, where scrolling to the last row would most
// easily leave the top one cut.
TEST_F(GridBrowsing, ShowsItsTopRowWholeAtTheEndOfALongList)
{
    books.transaction([&] {
        for (int amount = 1; amount <= 200; ++amount)
            books.hlaknif.append({.ucet = 31100, .md = amount});
    });
    open();
    GridView& view = grid.control().view();
    // A taller window, whose viewport ends halfway down a row.
    const int rowHeight = view.verticalHeader()->defaultSectionSize();
    QWidget& window = *view.window();
    // For a row of 20 and a viewport of 187 the remainder is 7, so the window grows by 200 + 10 -
    // 7 = 203 and the viewport to 390, which is 19 rows and a half. The assertion after it checks
    // that the viewport did grow along with the window.
    window.resize(window.width(),
                  window.height() + 10 * rowHeight + rowHeight / 2 - view.viewport()->height() % rowHeight);
    ASSERT_EQ(view.viewport()->height() % rowHeight, rowHeight / 2);
    const int page = view.rowsPerPage();
    const auto showsWhole = [&](int row) {
        const int top = view.rowViewportPosition(row);
        return top >= 0 && top + view.rowHeight(row) <= view.viewport()->height();
    };
    // The last of the 203 rows has the index 202. The end is reached from the top twice and once
    // by paging, and paging up goes back by exactly the number of whole rows.
    for (const auto& [keys, row] :
         std::initializer_list<std::pair<QKeyCombination, int>>{{Qt::CTRL | Qt::Key_End, 202},
                                                                {QKeyCombination(Qt::Key_PageUp), 202 - page},
                                                                {QKeyCombination(Qt::Key_PageDown), 202},
                                                                {Qt::CTRL | Qt::Key_Home, 0},
                                                                {Qt::CTRL | Qt::Key_End, 202}}) {
        user.press(keys);
        EXPECT_EQ(grid.currentRow(), row);
        EXPECT_TRUE(showsWhole(grid.currentRow()));
        const int top = view.rowAt(0);
        EXPECT_EQ(view.rowViewportPosition(top), 0) << "row " << top << " is cut at the top";
        // At the end, as many rows as the viewport holds whole, and the room of half a row below the last one.
        if (row == 202) {
            // With 19 whole rows the top one is 184, and rows 184 to 202 fill the page.
            EXPECT_EQ(top, 203 - page);
        }
    }
    user.click("konec").finish();
}

// Widths follow the rows that have been shown, so a column may widen while the list is in use. The
// widest amount is in row 3 and the row sought in row 2003, far from each other.
TEST_F(GridBrowsing, WidensItsColumnsForTheRowsItShows)
{
    books.transaction([&] {
        books.hlaknif.append({.obdobi = {2012, 1}, .ucet = 31100, .md = 1234567890.12_d});
        for (int amount = 1; amount <= 4000; ++amount)
            books.hlaknif.append({.obdobi = {2012, amount == 2000 ? 5 : 1}, .ucet = 31100, .md = amount});
    });
    open([](const Grid<Hlaknif>& lines) { lines.seek(Hlaknif::Obdobi == Period(2012, 5)); });
    GridView& view = grid.control().view();
    // Column 3 is "Obrat"; the hidden column before it is counted.
    const auto width = [&] { return view.columnWidth(3); };
    const int openedFarDown = width();

    // A wider amount on the screen, changed by another station, widens the column once the rows are read again.
    test::Workstation second(*this);
    second.books.hlaknif.edit(grid.control().list().key(), [](Hlaknif& line) { line.md = 987654321.1_d; });
    user.press(Qt::Key_Down).press(Qt::Key_Up);
    EXPECT_EQ(grid.current("Obrat"), "987 654 321,10");
    const int changed = width();
    EXPECT_GT(changed, openedFarDown);

    // The widest amount lies near the top, which the list did not show when it opened.
    user.press(Qt::CTRL | Qt::Key_Home);
    EXPECT_GT(width(), changed);
    user.click("konec").finish();
}

// Numbering starts at 4 because the fixture holds three records, so each line is its own record
// number: the zeros stand in row 13 and the wider letters in row 39.
TEST_F(GridBrowsing, OpensMeasuredOnTheRowsOfItsFirstScreen)
{
    const QString onScreen(30, u'0'), below(30, u'm');
    books.transaction([&] {
        for (int line = 4; line <= 40; ++line)
            books.hlaknif.append({.pozn = line == 14 ? onScreen : line == 40 ? below : "x"});
    });
    open();
    GridView& view = grid.control().view();
    const auto measured = [&] { return view.columnLayout()[4].width; };
    const QFontMetrics metrics(view.font());
    // The last row that the list asks room for has its text in full; a wider one further down widens the column once
    // it is on the screen.
    const int opened = measured();
    EXPECT_GE(opened, metrics.horizontalAdvance(onScreen));
    EXPECT_LT(opened, metrics.horizontalAdvance(below));
    user.press(Qt::CTRL | Qt::Key_End);
    EXPECT_GE(measured(), metrics.horizontalAdvance(below));
    user.click("konec").finish();
}

// A width taken from the picture or from a sample of rows could cut a number, and a cut number
// reads as another one.
TEST_F(GridBrowsing, ColumnsOfNumbersHoldTheLongestOfTheirValues)
{
    // An account longer than the picture of its column; a symbol as long as its field holds, which a column of it is
    // wide enough for without measuring its rows.
    books.hlaknif.append({.obdobi = {2012, 13}, .ucet = 12345678, .dvars = 9999999999});
    books.hlaknif.append({.obdobi = {2012, 13}, .ucet = 1, .dvars = -999999999});
    open([](const Grid<Hlaknif>& lines) { lines.column("Symbol", Hlaknif::Dvars); });
    const GridView& view = grid.control().view();
    // Asks for ten pixels more than the text, so that the cell's padding does not cut it either.
    const auto fits = [&](int row, const QString& head, int column) {
        const QString text = grid.cell(row, head);
        EXPECT_GT(view.columnWidth(column), view.fontMetrics().horizontalAdvance(text) + 10) << qPrintable(text);
    };
    fits(3, "Účet", 1);
    fits(3, "Symbol", 5);
    fits(4, "Symbol", 5);
    user.click("konec").finish();
}

// The value has 14 digits, more than the ten characters of the test before, so a width fixed in
// advance for the field would not do.
TEST_F(GridBrowsing, ColumnsOfNumbersAreMeasuredWhereNoFieldBoundsTheirValues)
{
    const QString symbol = "12345678901234";
    // Fetches the view anew and closes the form at the end, because each of the two cases opens a
    // grid of its own.
    const auto fits = [&](const QString& head, int column) {
        const GridView& view = grid.control().view();
        EXPECT_EQ(grid.cell(0, head), symbol);
        EXPECT_GT(view.columnWidth(column), view.fontMetrics().horizontalAdvance(symbol) + 10) << qPrintable(head);
        user.click("konec").finish();
    };
    // Rows in memory, which no store has fitted into their fields.
    std::vector<Hlaknif> rows{{.dvars = symbol.toLongLong()}};
    user.start([&] {
        // The spare room goes to the text.
        const Grid lines(rows, {{"Symbol", Hlaknif::Dvars}, {"Poznámka", Hlaknif::Pozn}});
        Form form(books, "Symboly");
        form.row(lines);
        form.buttons(closeButton());
        form.run();
    });
    fits("Symbol", 0);

    // An older year's journal, whose symbols had more digits than they have now.
    station.store.drop(books.folder, "HLAKNIF");
    station.store.create(books.folder, "HLAKNIF",
                         {{"OBDOBI", FieldType::Number, 6},
                          {"UCET", FieldType::Number, 8},
                          {"DVARS", FieldType::Number, 14},
                          {"POZN", FieldType::Text, 30}});
    books.hlaknif.append({.obdobi = {2012, 1}, .ucet = 1, .dvars = symbol.toLongLong()});
    open([](const Grid<Hlaknif>& lines) { lines.column("Symbol", Hlaknif::Dvars); });
    fits("Symbol", 5);
}

// Starts from row 1, which does not match. "novo" is found anywhere in the note and in either
// case: first at the start of "Novostav", then inside "Hrad a novostavba".
TEST_F(GridBrowsing, FindByConditionGoesOnAfterAMatch)
{
    open();
    grid.rightClick(1, "Poznámka k předpisu").enter("novo").tick("Od začátku").click("Hledej");
    EXPECT_EQ(grid.currentRow(), 0);
    user.press(Qt::Key_F3).click("Další");
    EXPECT_EQ(grid.currentRow(), 2);
    user.press(Qt::Key_F3).click("Další");
    // A vain search leaves the cursor on the last match, and the dialog then no longer offers to
    // go on.
    EXPECT_EQ(user.takeNotices().last(), "Nenašel jsem");
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_FALSE(user.press(Qt::Key_F3).has("Další"));
}

// Leaving the search by Escape still remembers what was typed, provided that it makes a value of
// the field.
TEST_F(GridBrowsing, EscapeKeepsWhatMakesAValueAndAlwaysCloses)
{
    open();
    grid.rightClick(1, "Poznámka k předpisu").type("hrad").press(Qt::Key_Escape);
    EXPECT_EQ(station.hl_hodnp.toString().trimmed(), "HRAD");

    // A half-typed period cannot be remembered, and it does not hold the dialog open.
    grid.rightClick(1, "Obd.").type("0012").press(Qt::Key_Escape);
    EXPECT_EQ(grid.currentRow(), 1);
    user.press(Qt::Key_F3);
    // The dialog falls back on the value in the current row, whose period is 2012/02, as the
    // half-typed one was not kept.
    EXPECT_EQ(user.value("Najít:"), "2012/02");
    user.type("201203").press(Qt::Key_Escape).press(Qt::Key_F3);
    EXPECT_EQ(user.value("Najít:"), "2012/03");
    user.click("od začátku");
    EXPECT_EQ(grid.currentRow(), 2);
    user.click("konec").finish();
}

// A field of another table may bear the same name, and the value searched there need not suit this one.
TEST_F(GridBrowsing, SearchOffersTheLastValueOnlyWhereItSuitsTheField)
{
    // The nine digits and the word do not suit the account, nor the date the period; in these
    // cases the dialog offers what row 1 itself holds.
    const struct {
        const char* field;
        const char* value;
        const char* offered;
    } cases[] = {
        {"UCET", "1100", "1100"},
        {"UCET", "123456789", "60200"},
        {"UCET", "Chata", "60200"},
        {"OBDOBI", "13.03.2012", "2012/02"},
    };
    open();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        // Both are set anew in each case, since the Escape at the end of a case may leave its own
        // value behind.
        zq.hlpole = each.field;
        zq.hlhodnota = each.value;
        // The QString makes this a comparison of the letters; two plain literals would be compared
        // by their addresses.
        grid.rightClick(1, each.field == QString("UCET") ? "Účet" : "Obd.");
        EXPECT_EQ(user.value("Najít:"), each.offered);
        user.press(Qt::Key_Escape);
    }
    user.click("konec").finish();
}

// Whether a saved layout is used depends on a setting and on the user's number, so the same grid
// is opened four times with these changed in between.
TEST_F(GridBrowsing, RemembersEachUsersLayout)
{
    const auto reopen = [&] { open([this](const auto& lines) { lines.remembersLayout(books, "hlakni", "HLEDFAD"); }); };
    const auto width = [&] { return grid.control().view().columnWidth(1); };
    configure([](Dod& dod) { dod.grid_sl = true; });
    reopen();
    grid.control().view().setColumnWidth(1, 222);
    // The right click opens the list of columns, Space unticks the first one, "Obd.", and the
    // button confirms.
    grid.rightClickHead("Účet").press(Qt::Key_Space).click("Potvrzení výběru sloupců pro zobrazení v mřížce");
    user.click("konec").finish();
    const QString saved = formats::readIni(station.commonFolder() + "/1.INI", "HLAKNI", "hledfad");
    // Columns are numbered from 1 in the file, so the width of 222 set on index 1 is found under
    // Column2. The section and the key are asked for in another case than they were given in.
    EXPECT_TRUE(saved.contains("this.Column1.Visible;.F.#this.Column2.ColumnOrder;2#this.Column2.Width;222#")) << saved;

    reopen();
    EXPECT_THAT(grid.heads(), ElementsAre("Účet", "Obrat", "Poznámka k předpisu"));
    EXPECT_EQ(width(), 222);
    user.click("konec").finish();

    // With the setting off the saved width is not applied, and "Obd." is ticked again: unticking
    // the three rows after it leaves it as the sole column.
    configure([](Dod& dod) { dod.grid_sl = false; });
    reopen();
    EXPECT_LT(width(), 100);
    grid.rightClickHead("Účet");
    for (const int row : {1, 2, 3})
        grid.click(row);
    user.click("Potvrzení výběru sloupců pro zobrazení v mřížce");
    EXPECT_THAT(grid.heads(), ElementsAre("Obd."));
    user.click("konec").finish();

    // Another user has no layout saved and gets the four columns that the grid shows of itself.
    station.uz_cislo = 2;
    reopen();
    EXPECT_EQ(grid.heads().size(), 4);
}

// A layout that cannot be read must cost the user no more than one notice, which names the file;
// the grid opens with its own columns.
TEST_F(GridBrowsing, OpensWithItsOwnLayoutWhereTheSavedOneCannotBeRead)
{
    // A folder where the user's layouts belong cannot be read as a file, nor written as one.
    ASSERT_TRUE(QDir().mkpath(station.commonFolder() + "/1.INI"));
    open([this](const auto& lines) { lines.remembersLayout(books, "hlakni", "HLEDFAD"); });
    EXPECT_THAT(grid.heads(), ElementsAre("Obd.", "Účet", "Obrat", "Poznámka k předpisu"));
    const QStringList notices = user.takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.front().contains("1.INI")) << notices.front();
    user.click("konec").finish();
}

// Sums and exports take the list as it is on the screen: filtered, without the hidden column and
// in the chosen order.
TEST_F(GridBrowsing, SumsAndExportsWhatIsShown)
{
    open([](const auto& lines) { lines.withHeadMenu().filter(!Hlaknif::Zamk); });
    // The filter leaves the first two records, and 1 234,56 + 300 makes 1 534,56; the locked 50 is
    // not counted.
    grid.rightClickHead("Obrat").menu("Vysčítat").ok("Součet sloupce s názvem Obrat je 1 534,56");
    grid.rightClickHead("Obd.").menu("Skrýt sloupec");
    grid.rightClickHead("Účet").menu("Setřídit sestupně");

    const auto lines = [&](const QString& name) {
        return formats::decode(formats::readBytes(station.path(name))).split("\r\n");
    };
    user.click("export").pick(station.path("denik.csv")).ok("Export byl uložen do souboru:");
    // Descending by account, 60200 comes first. The account is quoted like a text, the amount is
    // written with a point, and the empty last item comes from the line break that ends the file.
    EXPECT_THAT(lines("denik.csv"), ElementsAre("ucet,obrat,poznamka_k_predpisu", "\"60200\",300.00,\"Chata d'Or\"",
                                                "\"21100\",1234.56,\"Novostav\"", ""));
    grid.rightClickHead("Obrat").menu("Exportovat").pick(station.path("menu.csv")).ok("Export byl uložen do souboru ");
    // The export from the menu names its columns by another rule than the button's, keeping
    // capitals and an accent on the first letter.
    EXPECT_EQ(lines("menu.csv").value(0), "Úcet,Obrat,Poznamka_k_predpisu");
    // Two refusals: an unknown extension, and a folder that does not exist. Each must end in a
    // notice.
    user.click("export").pick(station.path("denik.abc")).ok("Neznámý typ souboru.");
    user.click("export").pick(station.path("nikde/denik.htm")).ok("Export nebyl proveden");
}

TEST_F(GridBrowsing, ExportedFilesAreReadBackWhole)
{
    // One note carries what each format has to escape: angle brackets, an ampersand, quotes, a
    // comma and a line break.
    books.hlaknif.append({.obdobi = {2012, 4}, .ucet = 3110, .dal = 7.5_d, .pozn = "<b>&\"Sklad\",\r\nřez"});
    open([](const auto& lines) { lines.filter(!Hlaknif::Zamk); });
    for (const char* name : {"denik.xml", "denik.htm", "denik.csv"})
        user.click("export").pick(station.path(name)).ok("Export byl uložen do souboru:");
    user.click("konec").finish();

    // Each file as its reader takes it; the XML also by the schema beside it. An XML reader sees a line break as LF.
    // The account keeps its leading zero as the list shows it.
    test::runProgram("xmllint", {"--noout", "--schema", station.path("denik.xsd"), station.path("denik.xml")});
    // Takes the last row of each file. With newline='' Python leaves line ends alone, so the CR LF
    // inside the quoted note comes back as it was written.
    EXPECT_EQ(test::runPython(R"(
import csv, sys, xml.etree.ElementTree as tree
print([[cell.text for cell in row] for row in tree.parse(sys.argv[1] + '.xml').getroot()][-1])
print(list(csv.reader(open(sys.argv[1] + '.csv', encoding='cp1250', newline='')))[-1]))",
                              {station.path("denik")})
                  .trimmed(),
              QString("['201204', '03110', '7.50', '<b>&\"Sklad\",\\nřez']\n"
                      "['201204', '03110', '7.50', '<b>&\"Sklad\",\\r\\nřez']"));
    const std::string page = formats::readBytes(station.path("denik.htm")).toStdString();
    // The page keeps the look of the list, 2012/04 and 7,50, while the data files have 201204 and
    // 7.50. It is compared as raw bytes, without the decoding that the CSV needs.
    EXPECT_THAT(page, testing::HasSubstr("<td>2012/04</td> <td>03110</td> <td align=\"right\">7,50</td> "
                                         "<td>&lt;b&gt;&amp;&quot;Sklad&quot;,\r\nřez</td>"));
}

// What the mouse does on a head must be possible by keys for the column where the cursor stands.
TEST_F(GridBrowsing, ReachesTheHeadOfTheCurrentColumnByKeys)
{
    open([](const auto& lines) { lines.withHeadMenu(); });
    // Two steps to the right lead from "Obd." over "Účet" to "Obrat", passing the hidden column;
    // in the model "Obrat" still has the index 3.
    user.press(Qt::Key_Right, 2);
    ASSERT_EQ(grid.currentHead(), "Obrat");
    EXPECT_EQ(grid.control().view().model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "řazení: Ctrl+F3, nabídka záhlaví: Ctrl+Shift+F10");
    for (const char* head : {"< Obrat", "> Obrat"}) {
        user.press(Qt::CTRL | Qt::Key_F3);
        EXPECT_THAT(grid.heads(), testing::Contains(head));
    }
    // A menu asked for by a key opens under the head, wherever the mouse pointer rests.
    const QHeaderView& heads = *grid.control().view().horizontalHeader();
    user.press(Qt::CTRL | Qt::SHIFT | Qt::Key_F10);
    // The left edge of the head and its full height give the point just under it, turned into
    // screen coordinates for comparison with the menu's window.
    EXPECT_EQ(user.window().pos(), heads.mapToGlobal(QPoint(heads.sectionViewportPosition(3), heads.height())));
    user.menu("Vysčítat").ok("Součet sloupce s názvem Obrat je 1 584,56");
    user.click("konec").finish();

    open([this](const auto& lines) { lines.remembersLayout(books, "hlakni", "HLEDFAD"); });
    user.press(Qt::CTRL | Qt::Key_Menu).press(Qt::Key_Space).click("Potvrzení výběru sloupců pro zobrazení v mřížce");
    EXPECT_THAT(grid.heads(), ElementsAre("Účet", "Obrat", "Poznámka k předpisu"));
    user.click("konec").finish();
}

TEST_F(GridBrowsing, OpensTheMenuOfAKeyUnderTheCurrentCell)
{
    QString chosen;
    open([&](const auto& lines) {
        lines.onRightClick([&] { popup(books, {{"Opravit", [&] { chosen = "Opravit"; }}}); });
    });
    // Puts the mouse pointer far from the cell, so a menu opened at the pointer would fail the
    // check of its place.
    QCursor::setPos(5, 5);
    user.press(Qt::Key_Down).press(Qt::Key_Right);
    ASSERT_EQ(grid.currentHead(), "Účet");
    const GridView& view = grid.control().view();
    const QRect cell = view.visualRect(view.model()->index(1, 1));
    user.press(Qt::SHIFT | Qt::Key_F10);
    // QRect::bottomLeft() is the last line of pixels inside the cell, so one is added to come
    // right below it.
    EXPECT_EQ(user.window().pos(), view.viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    user.menu("Opravit").click("konec").finish();
    EXPECT_EQ(chosen, "Opravit");
}

// Each case gives a head, its name in the button's export and its name in the menu's.
TEST(ExportNames, AreMadeOfPlainLetters)
{
    // In the first kind every sign that is no letter or digit turns into an underscore: "2.
    // pololetí" has one for the point and one for the blank, and another before its leading 2. A
    // leading 0 gets none. The second kind drops the point and leaves "(-)" as it is.
    const std::array<std::array<QString, 3>, 5> cases{{
        {"Číslo dokladu", "cislo_dokladu", "Cislo_dokladu"},
        {"2. pololetí", "_2__pololeti", "2_pololeti"},
        {"0 Ďábel", "0_dabel", "0_Ďabel"},
        {"(-)", "___", "(-)"},
        {"", "", ""},
    }};
    for (const auto& [head, name, menuName] : cases) {
        EXPECT_EQ(uprav_head(head), name);
        EXPECT_EQ(menuExportName(head), menuName);
    }
}

TEST_F(GridBrowsing, FilterDialogNarrowsTheList)
{
    open();
    user.click("filtr");
    // The operator appears only after a field has been chosen, since the choice of operators
    // depends on it.
    EXPECT_FALSE(user.has("Operátor 1"));
    user.choose("Pole 1", "Poznámka").fill("Hodnota 1", "novostav").choose("Spojka 1", "nebo");
    user.choose("Pole 2", "Obrat").choose("Operátor 2", "je mezi").fill("Hodnota 2", "40");
    // The upper bound starts as a copy of the lower one, and the 60 typed next replaces it.
    EXPECT_EQ(user.value("Do 2"), "40,00");
    user.enter("60").choose("Spojka 2", "a zároveň").choose("Pole 3", "Období").choose("Operátor 3", "<=");
    user.shot("three").click("O K");
    // The first two lines are joined before the third: record 1 passes by its note, record 3 by
    // its 50 between 40 and 60. Its note is not equal to "novostav", so the first line alone would
    // not take it.
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100", "01100"));
    EXPECT_EQ(filter.podmp(), "( Poznámka=novostav NEBO    40.00<=Obrat<=   60.00 ) A ZÁROVEŇ Období<=2012/03");

    user.click("filtr").choose("Pole 1", "Obrat");
    // The dialog offers the value last entered for the field. Cancelling afterwards leaves the
    // earlier filter in force, still with its two rows.
    EXPECT_EQ(user.value("Hodnota 1"), "40,00");
    user.click("Zrušit");
    EXPECT_EQ(filter.rows(books.hlaknif.all()).size(), 2u);

    user.click("filtr").choose("Pole 1", "Zamčeno").choose("Spojka 1", "K O N E C").click("Negace");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100", "60200"));
    EXPECT_EQ(filter.podmp(), "NENÍ: Zamčeno");
}

// Record 3 tells the groupings apart: its amount fits and it is locked. Were the second and third
// lines joined first, it would pass by the first line alone.
TEST_F(GridBrowsing, FilterGroupsTheFirstTwoLinesAndNegatesTheWhole)
{
    books.hlaknif.zap();
    books.hlaknif.append({.ucet = 1, .md = 150, .pozn = "Beta"});
    books.hlaknif.append({.ucet = 2, .md = 500, .pozn = "Novostav"});
    books.hlaknif.append({.ucet = 3, .md = 150, .pozn = "Novostav", .zamk = true});
    books.hlaknif.append({.ucet = 4, .md = 50, .pozn = "Gama"});
    open();
    user.click("filtr").choose("Pole 1", "Obrat").choose("Operátor 1", "je mezi").fill("Hodnota 1", "100");
    user.enter("200").choose("Spojka 1", "nebo").choose("Pole 2", "Poznámka").choose("Operátor 2", "obsahuje");
    user.fill("Hodnota 2", "nov").choose("Spojka 2", "a zároveň").choose("Pole 3", "Zamčeno");
    user.choose("Operátor 3", "ne").click("O K");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("00001", "00002"));
    // The three lines are still there from before, so one click gives the exact complement,
    // records 3 and 4.
    user.click("filtr").click("Negace");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("00003", "00004"));
}

TEST_F(GridBrowsing, FilterClausesSelectAlikeInTheStoreAndInMemory)
{
    // Each choice of rows is given both as a condition and as a test in code, and the table and a
    // vector have to pick the same keys from it.
    FilterState state{{{"Účet", RowField::of<Hlaknif>(Hlaknif::Ucet)},
                       {"Pozn", RowField::of<Hlaknif>(Hlaknif::Pozn)},
                       {"Zámek", RowField::of<Hlaknif>(Hlaknif::Zamk)}}};
    // The fields are counted from 1, where 1 means that no field is chosen; the three given above
    // follow from 2.
    constexpr int none = 1, account = 2, note = 3, locked = 4;
    // Edge cases: a first line without a field lets all rows through, and a joining word with no
    // line after it is ignored. Bounds belong to the range, while swapped ones select nothing.
    // Operator 7 is a range for numbers but a search inside a text, blank included. "hz" is passed
    // by Chata, since "ch" follows "h", and not by Hrad.
    const std::pair<FilterLines, std::vector<RowKey>> cases[] = {
        {{{{none, 1, {}, {}, FilterLine::And}, {account, 1, 5}}}, {1, 2, 3}},
        {{{{account, 2, 21100, {}, FilterLine::And}}}, {2, 3}},
        {{{{account, 7, 1100, 21100}}}, {1, 3}},
        {{{{account, 7, 21100, 1100}}}, {}},
        {{{{locked, 2, {}, {}, FilterLine::And}, {account, 3, 60200}}}, {1}},
        {{{{locked, 1, {}, {}, FilterLine::Or}, {account, 6, 60200}}}, {2, 3}},
        {{{{note, 7, " D'o"}}}, {2}},
        {{{{note, 5, "hz"}}}, {1, 2}},
    };
    // Nothing has been deleted, so a position in the copy, counted from 1, equals the record
    // number and one list of keys serves both sources.
    std::vector<Hlaknif> copies = books.hlaknif.rows();
    for (const auto& [lines, expected] : cases) {
        state.lines = lines;
        state.build(false);
        const RowChoice choice{state.predicate.test, state.predicate.condition};
        EXPECT_EQ(rowSource(books.hlaknif.all())->select(choice), expected) << state.predicate.podm;
        EXPECT_EQ(rowSource(copies)->select(choice), expected) << state.predicate.podm;
    }
}

// A change is written onto the row as it is stored then, however long a card or a cell has held it.
TEST_F(GridBrowsing, WritesNoChangeIntoARowThatAnotherStationDeletedMeanwhile)
{
    user.start([this] {
        const Grid lines(books.hlaknif, {{"Účet", Hlaknif::Ucet}});
        lines.column("Poznámka", Hlaknif::Pozn);
        lines.editable();
        // The card works on a copy and the row is assigned only after OK, so cancelling changes
        // nothing. The record is stored when this function returns, which may be long after it was
        // read.
        const auto correct = [&] {
            lines.edit([&](Hlaknif& line) {
                Hlaknif shown = line;
                Form card(books, "Předpis");
                card.row("Text:", text(shown.pozn));
                card.buttons(okButton(), cancelButton());
                if (card.run())
                    line = shown;
            });
        };
        Form form(books, "Účetní deník");
        form.row(lines);
        form.buttons(button("oprav", correct).returnsFocus(), closeButton());
        form.run();
    });
    test::Workstation second(*this);
    // Reads by record number, which still reaches a deleted record; so the tests below can see
    // that its contents were left alone.
    const auto stored = [&](RecordNumber recno) {
        const Hlaknif line = books.hlaknif.read(recno);
        return std::pair(line.ucet, line.pozn);
    };
    const QString refused = "Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.";

    // What the other station changed meanwhile in another field stays.
    grid.click(1, "Poznámka").click("oprav");
    // The card is already open with the old account 60200. Although the hook assigns the whole
    // row, only the changed note may be written, or this 60300 would be lost.
    second.books.hlaknif.edit(2, [](Hlaknif& line) { line.ucet = 60300; });
    user.fill("Text:", "Chata").click("OK");
    EXPECT_EQ(stored(2), std::pair(60300, QString("Chata")));

    grid.click(0, "Poznámka").click("oprav");
    second.books.hlaknif.remove(1);
    user.fill("Text:", "Stará stavba").click("OK").ok(refused);
    EXPECT_EQ(stored(1), std::pair(21100, QString("Novostav")));

    // Record 1 has left the list, so row 1 is now record 3. This time the change is typed straight
    // into the cell, without a card.
    grid.click(1, "Poznámka");
    second.books.hlaknif.remove(3);
    user.enter("Hrad").ok(refused);
    EXPECT_EQ(stored(3), std::pair(1100, QString("Hrad a novostavba")));
    user.press(Qt::Key_Escape).finish();
    // Checked once more after closing, because the refused text must not be written when the cell
    // is left either.
    EXPECT_EQ(stored(3), std::pair(1100, QString("Hrad a novostavba")));
}

// A list asks for its rows in its own order, and may name one that another station has deleted or packed away.
TEST_F(GridBrowsing, StoredRowsComeInTheOrderAskedForWithTheDeletedMark)
{
    books.hlaknif.remove(2);
    // Key 9 does not exist and gives a null pointer, the deleted 2 still comes with its mark, and
    // 3, asked for twice, comes twice. The result keeps one place per key, so it can be matched by
    // position.
    const auto rows = rowSource(books.hlaknif.all())->fetch(std::vector<RowKey>{3, 9, 1, 2, 3});
    std::vector<QString> seen;
    for (const auto& row : rows) {
        const auto* line = static_cast<const Hlaknif*>(row.get());
        seen.push_back(!line ? "-" : line->pozn + (line->deleted ? " *" : ""));
    }
    EXPECT_THAT(seen, ElementsAre("Hrad a novostavba", "-", "Novostav", "Chata d'Or *", "Hrad a novostavba"));
}

} // namespace
} // namespace obrix::ui

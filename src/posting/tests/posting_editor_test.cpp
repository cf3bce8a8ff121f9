/*
 * Drives the editor of posting lines, and the grids that other forms use for them, through
 * simulated keys. In most of the PostingEditor tests open starts vstuct on the fixture's lines,
 * the test types through grid and user, and finish closes the editor before the lines and locks
 * are compared. Other tests put a PostingGrid or a prePostingGrid into a form of their own, over a
 * table or over lines in memory. Two tests measure widths, so that large amounts are not cut off.
 */
#include "posting/forms/posting_editor.h"

#include "framework/ui/form_window.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "posting/forms/posting_grid.h"
#include "posting/tests/form_fixture.h"

#include <QLineEdit>

namespace obrix::posting {
namespace {

using testing::ElementsAre;

constexpr QKeyCombination save = Qt::CTRL | Qt::Key_Return;

struct PostingEditor : PostingForms {
    void open()
    {
        // The locks arrive only when vstuct returns, which is after the editor has closed.
        user.start([this] { locks = vstuct(books, lines, "P"); });
    }

    // The line marked zamk cannot be deleted in the editor; its debit of 100 is what the other
    // lines have to balance.
    PrePosting lines{{.ucet = 21100, .md = 100, .zamk = true}};
    std::optional<PostingLocks> locks;
};

TEST_F(PostingEditor, OffersTheBalanceAndHandsOverTheLocks)
{
    open();
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_FALSE(grid.typed());
    EXPECT_FALSE(user.isEnabled("Vymazat aktuální řádek"));
    EXPECT_THAT(grid.heads(), ElementsAre("Účet", "Stř.", "Má dáti", "Dal", "Zakázka"));

    // A new line is offered what is missing, here 100,00 on Dal against the debit of 100. With
    // 100,40 typed instead, the next line is offered 100,00 - 100,40 = -0,40, and saving is
    // refused until that line has an account as well.
    user.press(Qt::Key_Down).type("60200");
    EXPECT_EQ(grid.cell(1, "Dal"), "100,00");
    grid.fill(1, "Dal", "100,40").press(save).ok("Rozdíl ve stranách MD-DAL -0,40 .");
    EXPECT_EQ(grid.currentRow(), 1);
    grid.click(2, "Dal");
    EXPECT_EQ(grid.typed(), "-0,40");
    user.press(save).ok("Neexistující účet 00000 .");
    EXPECT_EQ(grid.currentHead(), "Účet");
    user.type("54800").shot("editor").press(save).finish();

    EXPECT_EQ(lines, (PrePosting{{.ucet = 21100, .md = 100, .zamk = true},
                                 {.ucet = 60200, .dal = 100.40_d},
                                 {.ucet = 54800, .dal = -0.40_d}}));
    test::Workstation other(*this);
    EXPECT_THROW((void)zamkni_hkf(other.books, ""), Refusal);
    locks.reset();
    EXPECT_NO_THROW((void)zamkni_hkf(other.books, ""));
}

TEST_F(PostingEditor, StaysOpenWhileAnotherStationPosts)
{
    test::Workstation other(*this);
    std::optional theirs = zamkni_hkf(other.books, "B");
    lines.push_back({.ucet = 60200, .dal = 100});
    open();
    // The refused save keeps the editor and its lines, so the same button works once the other
    // station's lock is gone.
    user.click("uložit").ok("má zamčený uživatel");
    theirs.reset();
    user.click("uložit").finish();
    EXPECT_TRUE(locks);
}

TEST_F(PostingEditor, OpensThePickerOnASyntheticAccount)
{
    lines.push_back({.dal = 100});
    open();
    // The editor opens on the line that still lacks an account. 311 is not a full account, so
    // Enter leads to the picker, and the next Enter takes 31100 from it.
    EXPECT_EQ(grid.currentRow(), 1);
    user.enter("311").press(Qt::Key_Return).press(save).finish();
    EXPECT_EQ(lines.back().ucet, 31100);
}

TEST_F(PostingEditor, ChecksAndCompletesCentresAndJobs)
{
    useCentresAndJobs();
    configure([](Dod& company) { company.ed_pozn = true; });
    lines = {{.ucet = 21100, .str = 100, .zak = "A", .dal = 100, .zamk = true},
             {.ucet = 51800, .str = 7, .zak = "A", .md = 60},
             {.ucet = 51800, .zak = "Z", .md = 40}};
    open();
    EXPECT_EQ(grid.heads().back(), "Volitelná poznámka");
    // A save stops at one fault and puts the keys into its cell: first centre 7, then job Z.
    user.shot("centres").press(save).ok("Neexistující středisko   7 .");
    EXPECT_EQ(grid.currentHead(), "Stř.");
    user.enter("100").press(save).ok("Neexistující nebo uzavřená zakázka Z");
    // Enter leads on to the note, where Ctrl+Enter does not store.
    user.enter("a").press(save);
    EXPECT_EQ(grid.currentHead(), "Volitelná poznámka");
    user.press(Qt::Key_Left).press(save).finish();
    // The lines come out completed: the missing centre of the last one is 999 and the typed a is
    // A, while the line on 21100 has lost centre 100 and job A and got 999.
    EXPECT_EQ(lines, (PrePosting{{.ucet = 21100, .str = 999, .dal = 100, .zamk = true},
                                 {.ucet = 51800, .str = 100, .zak = "A", .md = 60},
                                 {.ucet = 51800, .str = 999, .zak = "A", .md = 40}}));
}

TEST_F(PostingEditor, KeepsRestoresAndDropsThePrePostingOfAnEntry)
{
    lines.push_back({.ucet = 60200, .dal = 100});
    PrePosting accepted;
    // The return type is spelled out because a deduced one would return a copy of the user, not a
    // reference.
    const auto review = [&]() -> test::User& { return user.start([&] { reviewPrePosting(books, accepted, lines); }); };
    review().press(Qt::Key_Escape).finish();
    EXPECT_TRUE(accepted.empty());

    // The new line goes in at index 1 and pushes 60200 to index 2, where it is deleted. Back on
    // Dal, the new line takes the offered 100.
    review().click("Vložit řádek před aktuální").type("64800");
    grid.click(2).click("Vymazat aktuální řádek");
    grid.click(1, "Dal").click("uložit").finish();
    const PrePosting edited{lines[0], {.ucet = 64800, .dal = 100}};
    EXPECT_EQ(accepted, edited);

    review();
    grid.fill(1, "Dal", "5").click("konec").finish();
    EXPECT_EQ(accepted, edited);

    review().click("smazat").finish();
    EXPECT_TRUE(accepted.empty());
}

TEST_F(PostingForms, ThePostingGridStoresAndBalancesTheRowsOfATable)
{
    books.doklad1.append({.ucet = 51800, .md = 1000});
    books.doklad1.append({.ucet = 32100, .dal = 400});
    user.start([&] {
        ui::Form form(books, "Doklad");
        const PostingGrid<Doklad1> lines(books, books.doklad1, {.strictCentre = true});
        form.row(lines.grid.appendable());
        form.row(totalsRow(lines.totals, lines.grid));
        form.run();
    });
    EXPECT_EQ(user.value("Rozdíl"), "600,00");
    // The totals stand under the columns they sum.
    EXPECT_EQ(offsetFromColumn("1 000,00", "Má dáti"), 0);
    EXPECT_EQ(offsetFromColumn("400,00", "Dal"), 0);
    // The new line takes the 600 as -600 on the debit side, so the debits come to 1000 - 600 =
    // 400, the same as the credits.
    user.press(Qt::Key_Down, 2).type("21100");
    EXPECT_EQ(user.value("Rozdíl"), "0,00");
    // The rows belong to the table doklad1, not to a list handed over at the end, so leaving by
    // Escape keeps the new one.
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.doklad1.all().last()->md, -600);
}

TEST_F(PostingEditor, ReadOnlyGridsOpenNoPickerAndOfferNoAmount)
{
    lines.push_back({.ucet = 60200});
    user.start([&] {
        ui::Form form(books, "Doklad");
        const PostingGrid<PostingLine> shown(books, lines, {.readOnly = true});
        form.row(shown.grid);
        form.row(prePostingGrid(books, lines));
        form.run();
    });
    grid.doubleClick(1, "Účet");
    // In the editor a click on Dal offers the balancing amount; here the line on 60200 must stay
    // empty.
    grid.click(1, "Dal");
    EXPECT_THAT(test::GridUser(user, 1).rows(), ElementsAre("21100||100,00||", "60200||||"));
    user.press(Qt::Key_Escape).finish();
}

// Tab passes the list of an entry form by, but its caption's letter leads the keys to the lines it has no room for.
TEST_F(PostingEditor, TheListOfAPrePostingIsReachedByTheLetterOfItsCaption)
{
    // With the fixture's own line these make six, so five steps down reach the last one at index
    // 5.
    for (const int account : {34310, 34320, 51800, 51810, 60200})
        lines.push_back({.ucet = account});
    QString text;
    user.start([&] {
        ui::Form form(books, "Doklad");
        form.row("Popis:", ui::text(text));
        form.row(prePostingCaption(), prePostingGrid(books, lines));
        form.buttons(ui::cancelButton());
        form.run();
    });
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    user.press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("konec"));
    user.press(Qt::ALT | Qt::Key_E).press(Qt::Key_Down, 5);
    EXPECT_EQ(grid.currentRow(), 5);
    const QTableView& view = grid.control().view();
    // Being current is not enough: the row must lie wholly inside the viewport, from its top edge
    // to its bottom edge.
    const int top = view.rowViewportPosition(5);
    EXPECT_TRUE(top >= 0 && top + view.rowHeight(5) <= view.viewport()->height()) << top;
    user.press(Qt::Key_Escape).finish();
}

// A bank statement brings payments of twelve whole digits either way.
TEST_F(PostingEditor, TheListOfAPrePostingShowsTheLargestAmountsWhole)
{
    // The negative amount is the harder case, as the minus sign adds to the width of the same
    // digits.
    lines = {{.ucet = 22100, .md = 999999999999.99_d}, {.ucet = 32100, .dal = -999999999999.99_d}};
    user.start([&] {
        ui::Form form(books, "Doklad");
        form.row(prePostingGrid(books, lines));
        form.run();
    });
    user.shot("largest");
    EXPECT_EQ(grid.cell(0, "Má dáti"), "999 999 999 999,99");
    EXPECT_EQ(grid.cell(1, "Dal"), "-999 999 999 999,99");
    const QTableView& view = grid.control().view();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            const QString text = view.model()->index(row, column).data().toString();
            // A cell keeps a little room beside its text on either side.
            EXPECT_LT(view.fontMetrics().horizontalAdvance(text) + 10, view.columnWidth(column)) << qPrintable(text);
        }
    user.press(Qt::Key_Escape).finish();
}

TEST_F(PostingEditor, ShowsTheLargestAmountsAndTotalsWhole)
{
    lines = {{.ucet = 22100, .md = 9999999999999.99_d}, {.ucet = 32100, .dal = 9999999999999.99_d}};
    open();
    user.shot("largest");
    const QString amount = "9 999 999 999 999,99";
    // Asserted before measuring, since the width of a text other than the one shown would prove
    // nothing about the cell.
    ASSERT_EQ(grid.cell(0, "Má dáti"), amount);
    const QTableView& view = grid.control().view();
    // A cell keeps a little room beside its text on either side.
    EXPECT_LT(view.fontMetrics().horizontalAdvance(amount) + 10, view.columnWidth(2));
    EXPECT_LT(view.fontMetrics().horizontalAdvance(amount) + 10, view.columnWidth(3));
    // The total stands in a QLineEdit and not in a cell, so it is measured with its own font and
    // width.
    const auto& total = *qobject_cast<QLineEdit*>(user.control("Celkem:").widget());
    ASSERT_EQ(total.text(), amount);
    EXPECT_GE(total.width(), total.fontMetrics().horizontalAdvance(amount) + 8);
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::posting

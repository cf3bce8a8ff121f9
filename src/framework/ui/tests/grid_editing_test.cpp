/*
 * Drives two small forms through a simulated user and checks grid cells, messages and bound data.
 * Each fixture starts its form from the constructor, so a test begins with the form already open,
 * sends keys and clicks through user and grid, and calls finish() once a key should have ended it.
 * The grid edits the fixture's own vector, so tests read results straight from lines. In
 * GridEditing, hooks on the account and Dal columns change or refuse a line while focus moves
 * between cells.
 */
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/grid/grid_control.h"
#include "support/ui/grid_user.h"

#include <QLineEdit>
#include <QTest>

namespace obrix::ui {
namespace {

using testing::ElementsAre;

struct Line {
    int ucet = 0;
    Decimal md, dal;
    bool marked = false;
    bool locked = false;
};

/// A small posting editor.
class GridEditing : public test::FormTest {
public:
    GridEditing()
    {
        // Members are initialized before this body runs, so edit() finds lines already holding its
        // locked row.
        user.start([this] { edit(); });
    }

    // Positive while Má dáti exceeds Dal: with 1200.50 against 200.50 it gives 1000.
    Decimal difference() const
    {
        Decimal sum;
        for (const Line& line : lines)
            sum += line.md - line.dal;
        return sum;
    }

    // Runs when the account cell is left. A Refusal thrown here keeps focus and the typed text in
    // the cell, and the bound line keeps its old account.
    void checkAccount(Line& line, Key key)
    {
        // Counted before anything can throw, so refused attempts count too.
        ++accountsLeft;
        // Only Enter asks; leaving an empty account by an arrow key or the mouse raises no
        // question.
        if (line.ucet == 0 && key == Key::Enter && jistota(books, "Výnos ?"))
            line.ucet = 60200;
        if (line.ucet == 99)
            throw Refusal("Neexistující účet");
        if (line.ucet >= 100 && line.ucet < 1000) {
            // Three digits become five, 321 giving 32100. This comes before the message because
            // the cell must show the new value while the message waits.
            line.ucet *= 100;
            oznam(books, "Syntetický účet");
        }
    }

    void edit()
    {
        const Grid rows(lines);
        rows.editable().lockedIf(&Line::locked).appendable().lines(8);
        const auto account = rows.column("Účet", &Line::ucet, "99999").zeroFilled();
        account.onLeave([this](Line& line, Key key) { checkAccount(line, key); });
        account.onDoubleClick([](Line& line) { line.ucet = 31100; });
        rows.column("Má dáti", &Line::md);
        // A line with both amounts zero adds nothing to the difference, so putting the whole
        // difference into its dal brings the total to zero.
        rows.column("Dal", &Line::dal).onEnter([this](Line& line) {
            if (line.md == 0 && line.dal == 0)
                line.dal = difference();
        });
        rows.column("Vyber", &Line::marked);
        // Saving is held back while a line has account 0. The find comes first, since it also
        // makes the found row current, and the focus then lands in that row's account.
        const auto check = [&] {
            if (rows.find([](const Line& line) { return line.ucet == 0; })) {
                account.focus();
                stay();
            }
        };

        Form form(books, "Předkontace");
        form.row(rows);
        form.row("Rozdíl:", shown([this] { return difference(); }));
        form.buttons(button("vlož", [&] { rows.insertBefore(); }).returnsFocus(),
                     button("vymaž", [&] { rows.remove(); }).returnsFocus(),
                     okButton("uložit", check).key(Qt::CTRL | Qt::Key_Return), cancelButton());
        saved = form.run();
    }

    // The one locked line leaves 1200.50 for the tests to balance.
    std::vector<Line> lines{{.ucet = 21100, .md = 1200.50_d, .locked = true}};
    int accountsLeft = 0;
    bool saved = false;
    test::GridUser grid{user};
};

TEST_F(GridEditing, IsFilledWithoutLeavingTheKeyboard)
{
    user.type("5");
    EXPECT_FALSE(grid.typed());
    EXPECT_EQ(grid.background(0, "Účet"), marks::grey);

    // The five digits fill the cell, which moves on by itself; the Enter then leaves Má dáti, and
    // Dal is offered the whole difference.
    user.type("\n34320\n");
    EXPECT_EQ(grid.typed(), "1 200,50");
    // The first Enter goes from Dal to the account of a new line, and the second leaves that
    // account empty, hence the question. The last Enter reaches Dal, which takes the remaining
    // 1200.50 - 200.50 = 1000.
    user.type("200,5\n\n").yes("Výnos ?").type("\n").shot("typing");
    EXPECT_EQ(user.value("Rozdíl:"), "0,00");
    user.press(Qt::CTRL | Qt::Key_Return).finish();

    EXPECT_TRUE(saved);
    EXPECT_EQ(accountsLeft, 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].dal, 200.50_d);
    EXPECT_EQ(lines[2].ucet, 60200);
    EXPECT_EQ(lines[2].dal, 1000);
}

TEST_F(GridEditing, RefusedCellKeepsTheTypingAndEscDropsIt)
{
    user.press(Qt::Key_Down).type("99\n").ok("Neexistující účet");
    // Enter, a click on another cell and the save button each run the hook again, which makes
    // three refusals. Esc adds none.
    grid.click(0, "Dal").ok("Neexistující účet").click("uložit").ok("Neexistující účet");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.typed(), "99");
    EXPECT_EQ(lines[1].ucet, 0);

    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(accountsLeft, 3);
    EXPECT_EQ(lines[1].ucet, 0);
}

TEST_F(GridEditing, AppendsOneEmptyRowAtMostAndTakesItBack)
{
    // The first Down appends a row; the others change nothing while that row is empty.
    user.press(Qt::Key_Down, 3);
    EXPECT_EQ(grid.count(), 2);
    user.press(Qt::Key_Up);
    EXPECT_EQ(grid.count(), 1);
}

TEST_F(GridEditing, ArrowsMouseAndButtonsWorkOnCells)
{
    user.press(Qt::Key_Down);
    grid.doubleClick(1, "Účet");
    EXPECT_EQ(grid.typed(), "31100");
    // Inside a cell being typed in, arrows move the text cursor first: Left puts 7 between 1 and
    // 2, giving 172. Of the three Rights, one passes the 2 and two change cells. Dal stays zero
    // because md is no longer zero.
    user.press(Qt::Key_Right).type("12").press(Qt::Key_Left).type("7").press(Qt::Key_Right, 3);
    EXPECT_EQ(grid.currentHead(), "Vyber");
    user.press(Qt::Key_Space).press(Qt::Key_Return);
    // The row is locked, so the click leaves its mark at NE.
    grid.click(0, "Vyber");
    EXPECT_THAT(grid.rows(), ElementsAre("21100|1 200,50|0,00|NE", "31100|172,00|0,00|ANO"));

    // This click takes back the mark that Space had set, and the line then moves to index 2 behind
    // the inserted one.
    grid.click(1, "Vyber").click("vlož");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100", "00000", "31100"));
    EXPECT_FALSE(lines[2].marked);

    // Saving from row 2 is refused because of the inserted row's account 0, and the cursor goes
    // there.
    grid.click(2, "Má dáti").click("uložit");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentHead(), "Účet");
    // Removing the row drops its half-typed account, and the line below moves up under the cursor.
    user.type("1").click("vymaž");
    EXPECT_EQ(grid.typed(), "31100");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100", "31100"));
}

TEST_F(GridEditing, CellShowsWhatItsHookHasPutInWhileTheHookWaits)
{
    user.press(Qt::Key_Down);
    // Taken before typing, so that the same editor can be read while the message is open.
    const auto* editor = qobject_cast<const QLineEdit*>(grid.control().focusWidget());
    user.type("321\n");
    ASSERT_EQ(user.message(), "Syntetický účet");
    EXPECT_EQ(editor->text(), "32100");
    user.ok("Syntetický účet");
    EXPECT_EQ(lines[1].ucet, 32100);
    EXPECT_EQ(grid.cell(1, "Účet"), "32100");
    EXPECT_EQ(grid.currentHead(), "Má dáti");
    user.press(Qt::Key_Escape).finish();
}

struct Note {
    QString text;
};

/// A grid of notes beside a box and a button that have keys of their own.
class GridAccessKeys : public test::FormTest {
public:
    GridAccessKeys()
    {
        user.start([this] {
            const Grid rows(notes);
            rows.editable().lines(3);
            rows.column("Popis", &Note::text, "XXXXXXXXXX");
            Form form(books, "Poznámky");
            form.row(rows);
            form.row(caption("Název:").accessKey(Qt::Key_N), text(name));
            form.buttons(button("Přepočet", [this] { ++recounts; }).tabStop(false).returnsFocus(), okButton(),
                         cancelButton());
            form.run();
        });
    }

    /// As the keyboard sends it: the key with the text it would type.
    void send(QKeyCombination keys, const QString& text)
    {
        // The text is passed separately because it need not follow from the key: AltGr+V types @.
        user.act([&] {
            QTest::sendKeyEvent(QTest::Click, user.window().focusWidget(), keys.key(), text, keys.keyboardModifiers());
        });
    }

    std::vector<Note> notes{{"ab"}};
    QString name;
    int recounts = 0;
    test::GridUser grid{user};
};

TEST_F(GridAccessKeys, AltWithALetterReachesTheFormFromAnEditingCellAndAltGrTypes)
{
    const struct {
        QKeyCombination keys;
        QString text;
        // Empty when no cell is being edited.
        std::optional<QString> typed;
        int recounts;
        bool atName;
    } cases[] = {
        {Qt::ALT | Qt::Key_P, "p", "ab", 1, false},
        {Qt::ALT | Qt::Key_N, "n", std::nullopt, 0, true},
        // No control has it, and it types nothing.
        {Qt::ALT | Qt::Key_Q, "q", "ab", 0, false},
        // AltGr+V of a Czech keyboard on a system that reports it as Ctrl+Alt; last, as it changes the cell.
        {Qt::CTRL | Qt::ALT | Qt::Key_V, "@", "ab@", 0, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QKeySequence(each.keys).toString().toStdString());
        // Every case starts from the cell again, since Alt+N leaves it. End puts the cursor behind
        // the text, so that @ gives "ab@".
        grid.click(0, "Popis").press(Qt::Key_End);
        // The counter runs on through all cases, so each one is judged by its increase.
        const int before = recounts;
        send(each.keys, each.text);
        EXPECT_EQ(grid.typed(), each.typed);
        EXPECT_EQ(recounts - before, each.recounts);
        EXPECT_EQ(user.isAt("Název"), each.atName);
    }
    // An ordinary text box must not take the letter of an unused Alt key either.
    user.click("Název");
    send(Qt::ALT | Qt::Key_Q, "q");
    EXPECT_EQ(user.value("Název"), "");
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::ui

/*
 * Checks a company's own statement layouts, first through the row operations themselves and then
 * through the dialogs. The fixture writes the first income layout from a short text and reads it
 * back in the same notation, so a case is a pair of strings around one change. The dialog tests
 * edit a layout, read it from a second workstation, and reset the layouts and the accounts'
 * assignments. They look at the tables afterwards as well as at the screen.
 */
#include "masterdata/rules/accounts.h"
#include "statements/commands.h"
#include "statements/rules/layout_editing.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::statements {
namespace {

using testing::ElementsAre;

class CompanyLayouts : public test::FormTest {
public:
    /// "1>3 2 3": the rows in order, each with the row that its R0 and its seventh link name.
    void setRows(const QString& rows)
    {
        books.vysl1.zap();
        for (const QString& row : rows.split(' ', Qt::SkipEmptyParts)) {
            // Without a ">" the section is empty and toInt gives 0, so "2" becomes a row that
            // links to nothing.
            const int target = row.section('>', 1).toInt();
            books.vysl1.append({.radek = row.section('>', 0, 0).toInt(), .r0 = target, .s7 = target});
        }
    }

    QString rows()
    {
        QStringList texts;
        for (const Vykazy& row : books.vysl1.all().orderBy(Vykazy::Radek).rows()) {
            // Both links must have moved alike, and the unset s1 must still be 0: a shift of row
            // numbers may not turn "no link" into a link.
            EXPECT_EQ(std::pair(row.r0, row.s1), std::pair(row.s7, 0));
            texts << QString::number(row.radek) + (row.r0 ? '>' + QString::number(row.r0) : QString());
        }
        return texts.join(' ');
    }
};

TEST_F(CompanyLayouts, RowsMoveWithTheirReferences)
{
    auto& layout = books.vysl1;
    const auto remove = [&](int number) { removeRow(layout, layout.find(Vykazy::Radek == number).value()); };
    // Both refusals end in "!", which no list of rows does; the loop tells the two kinds of
    // expectation apart by that.
    const QString full = "Řádek by překročil číslo 999. Nelze vložit !", fixed = "Nelze přečíslovat !";
    const struct {
        QString before;
        std::function<void()> change;
        QString after;
    } cases[] = {
        {"1>3 2>1 3>8 8", [&] { insertRowBefore(layout, 2); }, "1>4 2 3>1 4>8 8"},
        {"1>2 2>3 3 8", [&] { insertRowAfter(layout, 2); }, "1>2 2>4 3 4 8"},
        {"", [&] { insertRowAfter(layout, 0); }, "1"},
        {"0 1", [&] { insertRowBefore(layout, 0); }, "0 1 2"},
        {"0", [&] { renumberRow(layout, 0, 5); }, "5"},
        {"998 999", [&] { insertRowAfter(layout, 998); }, full},
        {"1>2 2 3>4 4>2", [&] { remove(2); }, "1 2>3 3"},
        {"1>2 2", [&] { remove(2); }, "1"},
        {"5 8>9 9", [&] { remove(5); }, "7>8 8"},
        {"0 1 2>1", [&] { remove(0); }, "1 2>1"},
        {"1>7 2 5>6 6 7", [&] { renumberRow(layout, 5, 3); }, "1>5 2 3>4 4 5"},
        {"1>2 2 5", [&] { renumberRow(layout, 1, 2); }, "2>3 3 5"},
        {"3 5", [&] { renumberRow(layout, 3, 1); }, fixed},
        {"3 5", [&] { renumberRow(layout, 5, 3); }, fixed},
        {"1 2 5", [&] { renumberRow(layout, 1, 4); }, fixed},
        {"1 2", [&] { renumberRow(layout, 1, 9999); }, fixed},
        {"999", [&] { renumberRow(layout, 999, 1000); }, fixed},
    };
    // Inserting before 2 in "1>3 2>1 3>8 8" pushes 2 and 3 up by one, but the gap before 8 absorbs
    // the shift, so 8 keeps its number and 1>3 becomes 1>4. Removing a row clears the links to it
    // and draws later rows down.
    for (const auto& [before, change, after] : cases) {
        setRows(before);
        const bool refused = after.endsWith('!');
        EXPECT_EQ(test::refusalOf(change), refused ? after : "(not refused)") << before;
        // A refused change must leave the table exactly as it was.
        EXPECT_EQ(rows(), refused ? before : after) << before;
    }
}

TEST_F(CompanyLayouts, EditorHoldsTheLayoutAndLeavesTheAccountsAlone)
{
    // The account points at row 1, so the last check can show that renumbering and deleting rows
    // leave this assignment unchanged.
    books.anucty.where(Anucty::Aucet == 60200).edit([](Anucty& account) { account.vysl1 = 1; });
    const test::GridUser grid(user);
    user.run(addCommands, "pvysl").fill("DNAPVA", "Pro majitele").click("nastav");
    EXPECT_EQ(user.title(), "Pro majitele");
    user.click("vymaž").ok("Není co mazat !").click("vlož za").yes("Vložit za").click("vlož za").yes("Vložit za");
    grid.fill(0, "Název řádku", "Tržby");
    grid.fill(0, "S1", "2");
    // The new row pushes "Tržby" from 1 to 2 and its S1 from 2 to 3. Setting the new row to 10
    // makes them 11 and 12, and deleting it leaves the printed 10 and 11.
    grid.click(0)
        .click("vlož před")
        .yes("Vložit před")
        .click("nastav číslo")
        .fill("Na aktuální řádek nastavit číslo:", "10")
        .click("ano");
    EXPECT_EQ(grid.current("Řád."), "10");
    user.click("vymaž").yes("Vymazat aktuální řádek");
    EXPECT_THAT(grid.column("Řád."), ElementsAre("10", "11"));
    EXPECT_TRUE(user.click("opis").printed().contains("10 | Tržby | 11"));

    // The editor is still open here, and that alone must keep another workstation from reading the
    // layout.
    test::Workstation second(*this);
    EXPECT_THROW(readLayout(second.books, Statement::Income, StatementLayout::CompanyA), Refusal);
    user.click("konec").finish();
    // Deleted rows are counted too, so leaving the editor must have removed them for good.
    EXPECT_EQ(second.books.vysl1.all().withDeleted().count(), 2);
    EXPECT_EQ(masterdata::findAccount(books, 60200)->vysl1, 1);
}

TEST_F(CompanyLayouts, ResetsAnswerTheirQuestionsApartAndKeepSomeColumns)
{
    for (const int number : {10099, 54199, 56299})
        books.anucty.append({.aucet = number, .rozv2a = 7, .zrozv2k = "M", .cflow1 = 9, .cflow1k = 9});
    const auto account = [&](int number) { return masterdata::findAccount(books, number).value(); };
    const QString done = "Výkaz byl nastaven na výchozí hodnoty";

    // The form is declined and the accounts accepted: the layout table stays empty while the
    // accounts get new rows.
    user.run(addCommands, "pvykazy").choose("Typ výkazu:", "Cash Flow - A").click("nastavit").yes("CASH FLOW");
    user.no("TISKOPIS").yes("ANALYTICKÉ ÚČTY").ok(done);
    EXPECT_EQ(books.cflow1.all().count(), 0);
    for (const auto& [number, first, second] : {std::tuple(10099, 9, 0), {54199, 6, 20}, {56299, 2, 15}})
        EXPECT_EQ(std::pair(account(number).cflow1, account(number).cflow1k), std::pair(first, second)) << number;

    user.choose("Typ výkazu:", "Rozvaha - B")
        .fill("DPASB", "3")
        .press(Qt::ALT | Qt::Key_Z)
        .yes("rozvahy")
        .yes("TISKOPIS")
        .yes("ANALYTICKÉ ÚČTY")
        .ok(done);
    // The reset fills rozv2 but keeps the 7 and the "M" set above.
    EXPECT_EQ(std::tuple(account(54199).rozv2, account(54199).rozv2a, account(54199).zrozv2k), std::tuple(360, 7, "M"));
    user.click("nastav");
    EXPECT_EQ(user.title(), "Nastavení ROZVAHY - B nastavitelná");
    EXPECT_EQ(test::GridUser(user).count(), 25);
    user.click("konec").finish();
    EXPECT_EQ(books.dodn.row().dpasb, 3);
}

} // namespace
} // namespace obrix::statements

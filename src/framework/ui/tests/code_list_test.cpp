/*
 * Plays a user's keys, clicks and answers against the CodeList, vyber and pick dialogs, then
 * checks the grid, the messages and the tables. The fixture stores centre 200 before centre 100,
 * so key order and record order differ and a test can tell them apart. A dialog begun with
 * user.start stays open between steps, so each step depends on the row and the text left by the
 * one before. A second Workstation changes the same tables in the meantime to show which row an
 * action really hits. The last test checks k_ean13 by itself.
 */
#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/pick_list.h"
#include "support/ui/grid_user.h"

namespace obrix::ui {
namespace {

using testing::ElementsAre;

class CodeListTest : public test::FormTest {
public:
    CodeListTest()
    {
        books.str.all().remove();
        books.str.append({.scis = 200, .snaz = "Výroba"});
        books.str.append({.scis = 100, .snaz = "Správa"});
    }

    void openCentres()
    {
        user.start([this] {
            CodeList list(books, "Oprava číselníku středisek", books.str);
            list.columns({{"Stř.", Str::Scis}, {"Název střediska", Str::Snaz}});
            list.run();
        });
    }
    // Returns the user so that the answer can be chained: a key that is not in the list brings a
    // question to be answered with yes or no, while a key that is listed only moves to its row.
    test::User& enterKey(const QString& key) { return user.click("vlož/hledej").enter(key); }

    test::GridUser grid{user};
};

TEST_F(CodeListTest, InsertsSearchesDeletesAndBringsBack)
{
    openCentres();
    enterKey("150").yes("Vložit položku s označením 150").enter("Sklad výrobků");
    EXPECT_THAT(grid.rows(), ElementsAre("100|Správa", "150|Sklad výrobků", "200|Výroba"));

    // The search ignores case and matches inside the text: VÝROB is first met in "Sklad výrobků"
    // of row 150, and only the next step reaches "Výroba" of row 200.
    grid.rightClick(0, "Název střediska").enter("VÝROB").click("od začátku");
    EXPECT_EQ(grid.current("Stř."), "150");
    user.press(Qt::Key_F3).click("další");
    EXPECT_EQ(grid.current("Stř."), "200");
    // Nothing follows row 200, so the search gives a notice and must leave the current row where
    // it was; the step back to 150 relies on that.
    user.press(Qt::Key_F3).click("další");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Nenašel jsem"));
    EXPECT_EQ(grid.current("Stř."), "200");
    user.press(Qt::Key_F3).click("zpět");
    EXPECT_EQ(grid.current("Stř."), "150");

    user.click("vymaž").yes("Vymazat aktuální položku ?");
    EXPECT_THAT(grid.column("Stř."), ElementsAre("100", "200"));
    // A deleted centre is still kept as a record, so entering its key again brings it back with
    // its old name instead of asking to insert it.
    enterKey("150").ok("Našel jsem.");
    EXPECT_EQ(grid.current("Název střediska"), "Sklad výrobků");
    user.click("vymaž").yes("Vymazat").click("konec").finish();

    // Packing drops the deleted record for good. The same key 150 therefore leads to an insertion
    // this time, and the new row has an empty name.
    books.str.pack();
    openCentres();
    enterKey("160").no("Vložit");
    EXPECT_EQ(grid.current("Stř."), "100");
    enterKey("150").yes("Vložit");
    EXPECT_THAT(grid.rows(), ElementsAre("100|Správa", "150|", "200|Výroba"));
    // The key column cannot be typed over in the grid: a click on it opens no cell for typing.
    grid.click(1, "Stř.");
    EXPECT_FALSE(grid.typed());
}

TEST_F(CodeListTest, CancelledSearchOffersWhatWasTyped)
{
    openCentres();
    grid.rightClick(0, "Název střediska");
    EXPECT_EQ(user.value("Najít:").trimmed(), "Správa");
    // Typing replaces the offered text instead of adding to it: "výr" over "Správa" leaves VÝR. In
    // the same way "roba" is later searched alone and is found in "Výroba"; added to VÝR it would
    // match no row.
    user.type("výr").press(Qt::Key_Escape);
    EXPECT_EQ(grid.current("Stř."), "100");

    // Clicking the close button keeps the typed text too.
    user.press(Qt::Key_F3);
    EXPECT_EQ(user.value("Najít:").trimmed(), "VÝR");
    user.type("roba").click("Konec bez hledání");
    user.press(Qt::Key_F3).click("další");
    EXPECT_EQ(grid.current("Stř."), "200");

    // Another column starts from the current row again.
    grid.rightClick(1, "Stř.");
    EXPECT_EQ(user.value("Najít:").trimmed(), "200");
    user.press(Qt::Key_Escape).click("konec").finish();
}

TEST_F(CodeListTest, SearchFollowsTheOptionsOfTheCommand)
{
    openCentres();
    // F3 searches the column of the current cell, so the name column has to be chosen before the
    // first search.
    grid.click(0, "Název střediska");
    const auto search = [&](const QString& text) { user.press(Qt::Key_F3).enter(text).click("od začátku"); };
    search("sprava");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Nenašel jsem"));
    EXPECT_FALSE(zq.hledani_nasel);

    // The options are read at each search, so they can be changed while the list is open. They
    // also add up: this one stays on for the searches below, which is why "vyr" finds "Výroba".
    zq.hledani_bez_diakritiky = true;
    search("SPRAVA");
    EXPECT_EQ(grid.current("Stř."), "100");
    EXPECT_TRUE(zq.hledani_nasel);

    // With matching from the start of the text "vyr" fits "Výroba" but "roba" no longer does. The
    // second option turns the notice about a failed search into a box that must be confirmed.
    zq.hledej_dle_pocatku = zq.messagebox_hledani = true;
    search("vyr");
    EXPECT_EQ(grid.current("Stř."), "200");
    search("roba");
    EXPECT_EQ(user.title(), "Upozornění ...");
    user.ok("Nenašel jsem.");
    EXPECT_EQ(grid.current("Stř."), "200");
    EXPECT_FALSE(zq.hledani_nasel);

    zq.vypni_hlaseni_hledani = true;
    search("roba");
    EXPECT_THAT(user.takeNotices(), testing::IsEmpty());
    user.click("konec").finish();
}

TEST_F(CodeListTest, SharesTheTableWithAnotherStation)
{
    test::Workstation second(*this);
    openCentres();
    enterKey("150");
    // The other station adds 150 while the question is still open. Answering yes must look for the
    // key again, otherwise the list would end up with two rows of 150.
    second.books.str.append({.scis = 150, .snaz = "Cizí"});
    user.yes("Vložit").ok("Našel jsem.");
    EXPECT_THAT(grid.rows(), ElementsAre("100|Správa", "150|Cizí", "200|Výroba"));

    // A cell that is only passed through writes nothing.
    second.books.str.where(Str::Scis == 150).edit([](Str& centre) { centre.snaz = "Jiné"; });
    user.press(Qt::Key_Down);
    EXPECT_EQ(grid.cell(1, "Název střediska"), "Jiné");

    Str production = *second.books.str.find(Str::Scis == 200);
    // The lock lasts as long as this object, so it has to stay in scope until the refused write
    // has been checked.
    const Lock held = second.books.str.lock(production);
    // The write is refused because of the lock, but the typed text stays in the cell so that the
    // user can try again. Escape then gives it up, and the table keeps "Výroba".
    user.enter("Dílna").ok("");
    EXPECT_EQ(grid.typed(), "Dílna");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.str.read(production.recno).snaz, "Výroba");
}

TEST_F(CodeListTest, DeletesNoOtherRowThanTheOneThatAnotherStationRemovedMeanwhile)
{
    test::Workstation second(*this);
    books.str.append({.scis = 300, .snaz = "Sklad"});
    openCentres();
    user.press(Qt::Key_Down);
    EXPECT_EQ(grid.current("Stř."), "200");
    second.books.str.where(Str::Scis == 200).remove();
    user.click("vymaž").ok("Není co mazat !");
    EXPECT_THAT(grid.column("Stř."), ElementsAre("100", "300"));
    // This deletes 300, which shows that the current row had moved on to the one after the
    // vanished 200.
    user.click("vymaž").yes("Vymazat aktuální položku ?");
    EXPECT_THAT(grid.column("Stř."), ElementsAre("100"));
    user.click("konec").finish();
}

TEST_F(CodeListTest, DetailFormWorksUnderTheRecordLock)
{
    test::Workstation second(*this);
    user.start([this] {
        CodeList list(books, "Oprava seznamu zakázek", books.uzakaz);
        // The picture turns the typed key into capitals, so "z1" is offered for insertion as Z1.
        list.columns({{"Zakázka", Uzakaz::Zcis, "!!!!!!!!!!"}, {"Popis", Uzakaz::Znaz}, {"Uzav.", Uzakaz::Zuzav}});
        list.onEdit([this](Uzakaz& job) {
            Form form(books, "Číselník zakázek");
            form.writeThrough(books.uzakaz, job);
            form.row("Název:", text(job.znaz));
            form.buttons(closeButton());
            form.run();
        });
        list.run();
    });
    user.click("vymaž").ok("Není co mazat !").click("oprava").ok("Není co opravovat !");
    enterKey("z1").yes("označením Z1").enter("Most");
    // Record 1 is the inserted job, as the table was empty before. The lock is given back when the
    // lambda returns, so a successful try does not block the list afterwards.
    const auto lockJob = [&] { const Lock held = second.books.uzakaz.lockRecord(1); };
    EXPECT_THROW(lockJob(), Refusal);
    user.click("konec");
    EXPECT_NO_THROW(lockJob());

    // With an edit hook the cells are not changed in place: the click leaves NE as it was, and
    // Return opens the form.
    grid.click(0, "Uzav.");
    EXPECT_THAT(grid.rows(), ElementsAre("Z1|Most|NE"));
    EXPECT_EQ(user.press(Qt::Key_Return).title(), "Číselník zakázek");
}

TEST_F(CodeListTest, TheCardOpensOnTheRowTheUserStandsOn)
{
    test::Workstation second(*this);
    books.str.append({.scis = 300, .snaz = "Sklad"});
    // Collects the key of the record handed to the hook at each opening, which shows the row that
    // was really opened and not just the one highlighted.
    std::vector<int> opened;
    const auto openCentres = [&](const Query<Str>& listed) {
        // The query is copied because the command goes on running after the temporary passed by
        // the caller is gone.
        user.start([&, listed] {
            CodeList list(books, "Oprava číselníku středisek", listed);
            list.columns({{"Stř.", Str::Scis}, {"Název střediska", Str::Snaz}});
            list.onEdit([&](Str& centre) { opened.push_back(centre.scis); });
            list.run();
        });
    };
    openCentres(books.str.all());
    user.press(Qt::Key_Down).click("oprava");
    user.press(Qt::Key_End).click("oprava");
    second.books.str.append({.scis = 50, .snaz = "Vedení"});
    grid.select("Stř.", "200");
    // A row that sorts before 200 shifts its position in the grid. The card must follow the
    // record, not the position.
    second.books.str.append({.scis = 60, .snaz = "Doprava"});
    user.click("oprava");
    enterKey("250").yes("Vložit položku s označením 250");
    EXPECT_EQ(grid.current("Stř."), "250");
    user.press(Qt::Key_Return);
    // 250 comes twice: the insertion opens the card at once, and Return opens it again.
    EXPECT_THAT(opened, ElementsAre(200, 300, 200, 250, 250));
    EXPECT_THAT(grid.column("Stř."), ElementsAre("50", "60", "100", "200", "250", "300"));

    opened.clear();
    second.books.str.where(Str::Scis == 300).remove();
    user.press(Qt::Key_End).click("oprava").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_EQ(grid.current("Stř."), "250");
    second.books.str.where(Str::Scis == 250).remove();
    user.press(Qt::Key_Return).ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_THAT(opened, testing::IsEmpty());
    user.click("konec").finish();

    openCentres(books.str.where(Str::Scis >= 100).orderByDescending(Str::Scis));
    EXPECT_THAT(grid.column("Stř."), ElementsAre("200", "100"));
    // Down goes to 100, the second row. The 150 added next sorts between 200 and 100 and takes
    // that second place, yet the card must still open on 100.
    user.press(Qt::Key_Down);
    second.books.str.append({.scis = 150, .snaz = "Dílna"});
    user.click("oprava");
    user.press(Qt::Key_Home).click("oprava").click("konec").finish();
    EXPECT_THAT(opened, ElementsAre(100, 200));
}

TEST_F(CodeListTest, PickListGivesTheChosenRow)
{
    std::optional<Str> chosen;
    const auto open = [&] { user.start([&] { chosen = vyber(books, books.str.all().orderBy(Str::Scis)); }); };
    open();
    EXPECT_THAT(grid.heads(), ElementsAre("Ozn.", "Popis"));
    enterKey("200").press(Qt::Key_Return).finish();
    EXPECT_EQ(chosen->snaz, "Výroba");

    open();
    user.press(Qt::Key_Escape).finish();
    EXPECT_FALSE(chosen);

    // No order is given here, so the rows stand in record order, 200 and then 100, and the second
    // one is 100. Sorted by key it would be 200.
    user.start([&] { chosen = pick(books, "Střediska", Grid(books.str, {{"Stř.", Str::Scis}})); });
    grid.doubleClick(1).finish();
    EXPECT_EQ(chosen->scis, 100);
}

TEST_F(CodeListTest, PickListsChooseNoOtherRowThanTheOneThatAnotherStationRemovedMeanwhile)
{
    test::Workstation second(*this);
    books.str.append({.scis = 300, .snaz = "Sklad"});
    // The record number is noted while the row exists, since it is needed to recall the row after
    // each removal.
    const RecordNumber production = books.str.find(Str::Scis == 200)->recno;
    std::optional<Str> chosen;
    const auto pickCentre = [&] {
        user.start([&] {
            chosen = pick(books, "Střediska", Grid(books.str.all().orderBy(Str::Scis), {{"Stř.", Str::Scis}}));
        });
    };
    // Removes the row under the cursor just before it is chosen. The result must be empty, not
    // centre 300 that would move into its place. The row is recalled at the end so that the next
    // dialog starts from the same three centres.
    const auto removedThenChosen = [&](const QString& head, const QString& button) {
        user.press(Qt::Key_Down);
        EXPECT_EQ(grid.current(head), "200");
        second.books.str.where(Str::Scis == 200).remove();
        user.click(button).finish();
        EXPECT_FALSE(chosen) << qPrintable(button);
        AnyTable(second.books.str).recall(production);
    };
    pickCentre();
    removedThenChosen("Stř.", "vyber");
    user.start([&] { chosen = vyber(books, books.str.all().orderBy(Str::Scis)); });
    removedThenChosen("Ozn.", "VYBER");

    pickCentre();
    user.press(Qt::Key_Down).click("vyber").finish();
    EXPECT_EQ(chosen->scis, 200);
}

TEST(Ean13, CompletesCodes)
{
    // The check digit completes twelve digits: those in odd places give 20, those in even places
    // 23 times 3, together 89, and 1 is missing to 90.
    EXPECT_EQ(k_ean13("400638133393"), "4006381333931");
    // A thirteenth digit is not believed but computed anew, and longer input is cut to twelve
    // digits first.
    EXPECT_EQ(k_ean13("4006381333939"), "4006381333931");
    EXPECT_EQ(k_ean13("400638133393777"), "4006381333931");
    // Short codes are trimmed and filled with zeros on the right to twelve digits: 24 + 3 * 9 =
    // 51, so the check digit is 9.
    EXPECT_EQ(k_ean13(" 8591235"), "8591235000009");
    EXPECT_EQ(k_ean13("ABC"), "");
}

} // namespace
} // namespace obrix::ui

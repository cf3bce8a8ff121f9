/*
 * Exercises the invoice register itself: which rows it lists, how its filter, print and column
 * layout behave, which buttons a user may press and what they answer. Most tests add invoices,
 * open side "O" or "D", act through the user and grid helpers and close with leave(); some open
 * the register again to see what was kept or what a changed invoice now answers. The last test
 * checks the condition that separates the two sides directly against the database, including its
 * query plan and marks the store itself did not write.
 */
#include "framework/formats/ini_file.h"
#include "framework/store/sql.h"
#include "invoices/rules/register_view.h"
#include "invoices/tests/register_fixture.h"
#include "support/books/bare_database.h"

namespace obrix::invoices {
namespace {

using namespace test;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Register = RegisterTest;

// Both issued invoices are listed, but the cursor starts on the one of the open period, 2012/03.
// The supplier invoice shares the books and must not appear in the list, the filter or the print.
TEST_F(Register, OpensAtTheOpenPeriodAndShowsOnlyItsSide)
{
    addInvoice(books, {.obdfa = Period(201202), .cisfa = 1, .casfa = 100, .ad1fa = "Únor"});
    addInvoice(books, {.cisfa = 2, .casfa = 200, .ad1fa = "Březen"});
    addInvoice(books, {.smefa = "D", .cisfa = 3, .casfa = 300, .ad1fa = "Dodavatel"});

    open("O");
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - hledání faktur");
    EXPECT_EQ(grid.count(), 2);
    EXPECT_EQ(grid.current("Název partnera"), "Březen");
    EXPECT_EQ(grid.background(grid.currentRow(), "Var.symbol"), QColor(128, 192, 255));
    EXPECT_TRUE(user.has("dobropis"));

    // Two conditions joined by "or" still keep to the side.
    user.click("filtr")
        .choose("Pole 1", "Var.symb.")
        .fill("Hodnota 1", "1")
        .choose("Spojka 1", "nebo")
        .choose("Pole 2", "Var.symb.")
        .fill("Hodnota 2", "3")
        .click("O K");
    // Symbol 3 belongs to the supplier invoice. If the side were joined to the first condition
    // alone, the "or" would let that row in.
    EXPECT_THAT(grid.column("Název partnera"), ElementsAre("Únor"));
    EXPECT_THAT(user.click("tisk").printed(), Not(HasText("Březen")));
    const QString all = user.click("Zrušit filtr").click("tisk").printed();
    EXPECT_THAT(all, HasText("Únor"));
    // The total covers both issued invoices, 100 and 200, without the supplier's 300.
    EXPECT_THAT(all, HasText("Celkem | 300,00 | 300,00"));
    EXPECT_THAT(all, Not(HasText("Dodavatel")));
    leave();
}

TEST_F(Register, KeepsALayoutOfEachSideInTheSectionOfItsForm)
{
    addInvoice(books, {.cisfa = 1, .casfa = 100});
    addInvoice(books, {.smefa = "D", .cisfa = 2, .casfa = 200});
    open("D");
    // The chooser stands on its first line, the period.
    grid.rightClickHead("Částka v Kč").press(Qt::Key_Space).click("Potvrzení výběru sloupců pro zobrazení v mřížce");
    leave();
    const QString saved = formats::readIni(station.commonFolder() + "/1.INI", "hledfa", "HLEDFAD");
    EXPECT_TRUE(saved.contains("this.Column1.Visible;.F.#")) << saved.toStdString();
    // The other side must still show the period, which proves that the saved layout is not shared
    // between them.
    open("O");
    EXPECT_TRUE(grid.heads().contains("Období"));
    leave();
    open("D");
    EXPECT_FALSE(grid.heads().contains("Období"));
    leave();
}

TEST_F(Register, AConditionOnADateStartsAtTheCalendarsDayNotAtTheWorkingDate)
{
    // The working date equals the date of the second invoice. A filter that started there would
    // find symbol 2, whereas the calendar's 15 March finds symbol 1.
    books.station.datum = QDate(2012, 9, 28);
    addInvoice(books, {.cisfa = 1, .casfa = 100, .datfa = QDate(2012, 3, 15)});
    addInvoice(books, {.cisfa = 2, .casfa = 200, .datfa = QDate(2012, 9, 28)});
    open("O");
    user.click("filtr").choose("Pole 1", "D.splatn.");
    EXPECT_EQ(user.value("Hodnota 1"), "15.03.2012");
    user.click("O K");
    EXPECT_THAT(grid.column("Var.symbol"), ElementsAre("1"));
    leave();
}

TEST_F(Register, ASideWithoutInvoicesOfItsPeriodStartsPastTheEnd)
{
    // The side is not empty, but its single invoice is older than the open period, so the cursor
    // finds no row to stand on.
    addInvoice(books, {.obdfa = Period(201202), .smefa = "D", .cisfa = 1, .casfa = 100});
    open("D");
    EXPECT_EQ(user.title(), "DODAVATELÉ - hledání faktur");
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_FALSE(user.has("dobropis"));
    // Nothing is current, so these open nothing.
    user.click("info").click("do salda").click("pozn.").click("konta");
    EXPECT_EQ(user.title(), "DODAVATELÉ - hledání faktur");
    leave();
}

TEST_F(Register, BrowsingOnlyLeavesTheCorrectionsGreyed)
{
    // Assigning the whole set leaves every other right at its default, and this has to happen
    // before the register is opened.
    station.rights = {.pr_op = true};
    addInvoice(books, {.cisfa = 1, .casfa = 100});
    open("O");
    for (const char* button : {"oprava", "konta", "do salda", "saldo", "dobropis"})
        EXPECT_FALSE(user.isEnabled(button)) << button;
    for (const char* button : {"info", "filtr", "tisk", "pozn."})
        EXPECT_TRUE(user.isEnabled(button)) << button;
    // Without the correction right the right click does nothing.
    EXPECT_FALSE(user.rightClick("konec").has("O"));
    leave();
}

TEST_F(Register, AnAdvanceInvoiceHasNeitherTaxesNorPostings)
{
    addInvoice(books, {.cisfa = 1, .casfa = 100, .zalohova = true});
    open("O").click("oprava").ok("K zálohové faktuře nelze zadat daně.");
    user.click("konta").ok("Zálohová faktura se neúčtuje.");
    leave();
    // With the mark removed the same invoice gets past the first refusal and meets the next one,
    // that it has no postings.
    books.faktury.all().edit([](Faktury& invoice) { invoice.zalohova = false; });
    open("O").click("konta").ok("Faktura není zaúčtovaná.");
    leave();
}

TEST_F(Register, ShowsTheLinesOfAnInvoiceAndThoseThatSettleIt)
{
    postedAndPaid();
    open("O").click("konta");
    // Index 1 addresses the grid of the newly opened window, as the register's own list is still
    // there behind it.
    EXPECT_THAT(GridUser(user, 1).column("Účet"), testing::IsSupersetOf({"31100", "60200"}));
    user.press(Qt::Key_Escape).click("saldo");
    // 22100 is the bank side of the payment, which shows that this button lists the settling lines
    // and not those of the invoice.
    EXPECT_THAT(GridUser(user, 1).column("Účet"), testing::IsSupersetOf({"22100", "31100"}));
    user.press(Qt::Key_Escape);
    leave();
}

TEST_F(Register, TheRepairModeIsLoggedWithTheUser)
{
    addInvoice(books, {.smefa = "D", .cisfa = 1, .casfa = 100});
    // Answering no must leave no trace: neither the repair button nor a log file.
    open("D").rightClick("konec").no("POZOR");
    EXPECT_FALSE(user.has("O"));
    EXPECT_FALSE(QFile::exists(startFolder / "chyby.!!!"));
    user.rightClick("konec").yes("POZOR");
    EXPECT_TRUE(user.has("O"));
    const QString log = readFile(startFolder / "chyby.!!!");
    EXPECT_TRUE(log.contains("Zvoleny OPRAVY v dodavatel")) << log.toStdString();
    EXPECT_TRUE(log.contains("PROGRAM: HLEDFA")) << log.toStdString();
    // A further right click turns the mode off again, without a question to answer.
    EXPECT_FALSE(user.rightClick("konec").has("O"));
    leave();
}

// The issued side is every mark but "D". Named one by one, so that the index by side serves the list, the marks pick
// the same rows as that test does, odd ones included; one that a condition could not name, the test itself picks.
TEST_F(Register, TheIssuedSideHoldsEveryMarkButD)
{
    // Built while there are no invoices at all, this condition must still pick the rows added
    // later.
    const Where<Faktury> beforeAny = invoicesOfSide(books, "O");
    for (const QString side : {"O", "D", "O", "D", "O", "O"})
        addInvoice(books, {.smefa = side, .casfa = 100});
    // Rows 1, 3, 5 and 6 are issued; removing 5 shows that a deleted row is left out, so 1, 3 and
    // 6 remain.
    books.faktury.remove(5);
    const auto recnos = [&](const Where<Faktury>& where) {
        std::vector<RecordNumber> numbers;
        for (const Faktury& invoice : books.faktury.where(where).rows())
            numbers.push_back(invoice.recno);
        return numbers;
    };
    EXPECT_THAT(recnos(invoicesOfSide(books, "O")), ElementsAre(1, 3, 6));
    EXPECT_THAT(recnos(beforeAny), ElementsAre(1, 3, 6));
    EXPECT_THAT(recnos(invoicesOfSide(books, "D")), ElementsAre(2, 4));
    const QString plan =
        Sql("SELECT 1 FROM issued").with("issued", books.faktury.where(invoicesOfSide(books, "O"))).plan();
    // SQLite writes SCAN in a plan when it walks a whole table. Its absence, together with the
    // comparison on SMEFA, shows that the index is used.
    EXPECT_THAT(plan.toStdString(), AllOf(HasSubstr("SMEFA=?"), Not(HasSubstr("SCAN")))) << plan.toStdString();

    // The marks are written straight into the database, as some are values the typed record would
    // not produce.
    BareDatabase database(books.folder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
    // Besides blanks, lower case and longer marks there is text that is not valid UTF-8, and a
    // blob, which SQLite never holds equal to text.
    for (const char* mark : {"''", "'o'", "'X'", "'D'", "'DD'", "'O '", "'D '", "CAST(x'C3' AS TEXT)", "x'4F'"}) {
        database.run(std::string("UPDATE FAKTURY SET SMEFA = ") + mark + " WHERE _recno = 3");
        // The result is compared with the plain test, not with fixed numbers, because row 3 drops
        // out when its mark is exactly "D".
        EXPECT_EQ(recnos(invoicesOfSide(books, "O")), recnos(Faktury::Smefa != "D")) << mark;
    }
}

} // namespace
} // namespace obrix::invoices

#include "invoices/tests/register_fixture.h"

namespace obrix::invoices {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::Not;

using Register = RegisterTest;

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
    EXPECT_THAT(grid.column("Název partnera"), ElementsAre("Únor"));
    EXPECT_THAT(user.click("tisk").printed(), Not(HasText("Březen")));
    const QString all = user.click("Zrušit filtr").click("tisk").printed();
    EXPECT_THAT(all, HasText("Únor"));
    EXPECT_THAT(all, HasText("Celkem | 300,00 | 300,00"));
    EXPECT_THAT(all, Not(HasText("Dodavatel")));
    leave();
}

TEST_F(Register, ASideWithoutInvoicesOfItsPeriodStartsPastTheEnd)
{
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
    books.faktury.all().edit([](Faktury& invoice) { invoice.zalohova = false; });
    open("O").click("konta").ok("Faktura není zaúčtovaná.");
    leave();
}

TEST_F(Register, ShowsTheLinesOfAnInvoiceAndThoseThatSettleIt)
{
    postedAndPaid();
    open("O").click("konta");
    EXPECT_THAT(GridUser(user, 1).column("Účet"), testing::IsSupersetOf({"31100", "60200"}));
    user.press(Qt::Key_Escape).click("saldo");
    EXPECT_THAT(GridUser(user, 1).column("Účet"), testing::IsSupersetOf({"22100", "31100"}));
    user.press(Qt::Key_Escape);
    leave();
}

TEST_F(Register, TheRepairModeIsLoggedWithTheUser)
{
    addInvoice(books, {.smefa = "D", .cisfa = 1, .casfa = 100});
    open("D").rightClick("konec").no("POZOR");
    EXPECT_FALSE(user.has("O"));
    EXPECT_FALSE(QFile::exists(startFolder / "chyby.!!!"));
    user.rightClick("konec").yes("POZOR");
    EXPECT_TRUE(user.has("O"));
    const QString log = readFile(startFolder / "chyby.!!!");
    EXPECT_TRUE(log.contains("Zvoleny OPRAVY v dodavatel")) << log.toStdString();
    EXPECT_TRUE(log.contains("PROGRAM: HLEDFA")) << log.toStdString();
    EXPECT_FALSE(user.rightClick("konec").has("O"));
    leave();
}

} // namespace
} // namespace obrix::invoices

/*
 * Plays two long sessions through the bank's forms and checks the journal, the balances and the
 * invoices after each stage. Every stage works on the books the previous one left, so the runs
 * cannot be reordered, and journalOf(books).mid(n) skips the n lines that were checked before. The
 * fixture's user types and clicks, while the expectations mostly read the tables directly. Both
 * tests end with the consistency check of expectSoundBooks.
 */
#include "bank/tests/fixture.h"

namespace obrix::bank {
namespace {

using namespace test;
using testing::ElementsAre;

/// Items on their whole way, from the entry form to the posting check.
struct BankScenario : BankTest {
    User& startEntry(const QString& code) { return run("vstbank").choose("Bankovní účet", code).click("OK"); }
    void leave() { user.press(Qt::Key_Escape).finish(); }

    // Checks the books twice over: through the control command as a user sees it, and through
    // faultsOf on the tables. It starts a command of its own, so the form before it has to be left
    // first.
    void expectSoundBooks()
    {
        EXPECT_THAT(run("kontrb").yes("Provést kontrolu").printed(), HasText("Nebyly nalezeny žádné rozdíly."));
        user.finish();
        EXPECT_EQ(faultsOf(books), noFaults);
    }
};

TEST_F(BankScenario, AnUnknownReceiptPassesTheClosingAndIsSettledFromTheInterimAccount)
{
    // The later balances build on this opening: 10000 + 2400 - 1200 + 5000 = 16200.
    books.uctyb.all().edit([](Uctyb& row) { row.zustuc = row.zustmuc = row.poc_rok = 10000; });
    addInvoice(books, {.cisfa = 501, .casfa = 2400.60_d});
    startEntry("B1").fill("Výpis číslo", "12").fill("Var.s.", "501").click("vyber").fill("Částka", "2400");
    // The gross 1200 at 20% splits into 1000 of cost and 200 of tax, the last two journal lines
    // below.
    user.click("uložit").choose("Typ položky", "Daňový").fill("Částka", "-1200").click("20%");
    user.click("účtovat").click("uložit").click("uložit");
    // No symbol is given, so this receipt moves the balance at once but has no journal line until
    // the closing.
    user.choose("Typ položky", "Faktura").fill("Částka", "5000").click("uložit");
    leave();
    // Statement 12, third item: 12 * 1000 + 3.
    EXPECT_EQ(books.platby.all().last()->cvupl, 12003);
    EXPECT_EQ(account().zustuc, 16200);
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 MD 2400,00", "2012/03 31100 DAL 2400,60", "2012/03 54800 MD 0,60",
                            "2012/03 22100 DAL 1200,00", "2012/03 34320 MD 200,00", "2012/03 51800 MD 1000,00"));

    run("uzaverb").yes("2012/03").ok("nastaveno období 2012/04").finish();
    EXPECT_THAT(journalOf(books).mid(6), ElementsAre("2012/03 22100 MD 5000,00", "2012/03 39530 DAL 5000,00"));

    addInvoice(books, {.cisfa = 502, .casfa = 3500});
    // Invoice 502 takes 3500 of the 5000 and the remaining 1500 stays open in the payments.
    run("uctbank").click("faktury").click("vyber").click("Ponechat v platbách").click("OK");
    EXPECT_THAT(grid.column("K zaúčtování"), ElementsAre("1 500,00"));
    grid.fill(0, "Typ", "U").click("zauctovat").click("uložit");
    EXPECT_EQ(grid.count(), 0);
    leave();
    EXPECT_THAT(journalOf(books).mid(8), ElementsAre("2012/04 39530 MD 3500,00", "2012/04 31100 DAL 3500,00",
                                                     "2012/04 39530 MD 1500,00", "2012/04 64800 DAL 1500,00"));
    // 5000 came in at the closing and 3500 + 1500 went out, so the interim account is empty.
    EXPECT_FALSE(balancesOf(books).contains(39530));

    run("t0bank").click("Přehled denních obratů");
    // Receipts are 2400 + 5000 = 7400.
    EXPECT_THAT(user.click("tisk").printed(), HasText("10 000,00 | 7 400,00 | 1 200,00 | 16 200,00"));
    leave();
    expectSoundBooks();
}

TEST_F(BankScenario, AForeignReceiptIsPairedRevaluedTwiceAndUnpaired)
{
    addEuroAccount();
    const Faktury invoice = addInvoice(
        books, {.cisfa = 7, .casfa = 25100, .cizmfa = true, .menafa = "EUR", .casmfa = 1000, .kursfa = 25.1_d});
    // 1000 at 24,8 is 24800 against an invoice booked at 25100, which leaves a rate loss of 300.
    startEntry("E2").fill("Var.s.", "7").click("vyber").fill("Částka", "1000").fill("Kurs", "24,8").click("uložit");
    user.click("Celý zbytek zaúčtovat").click("OK");
    leave();
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22110 MD 24800,00", "2012/03 31100 DAL 25100,00", "2012/03 56300 MD 300,00"));

    // The second round starts from the value the first one left: 25250 - 24800 = 450, then 25400 -
    // 25250 = 150.
    for (const char* rate : {"25,25", "25,4"}) {
        run("pkursyb").yes("na bankovních účtech").fill("Kurs", rate).fill("DAL", "66300").shot("revaluation");
        user.click("uložit").ok("přepočítáno 1 z celkového počtu 1 devizových účtů").finish();
    }
    const QStringList revaluations{"2012/03 22110 MD 450,00", "2012/03 66300 DAL 450,00", "2012/03 22110 MD 150,00",
                                   "2012/03 66300 DAL 150,00"};
    EXPECT_EQ(journalOf(books).mid(3), revaluations);
    EXPECT_EQ(books.platby.where(Platby::Cvupl == 999 && Platby::Zrupl).count(), 2);
    EXPECT_EQ(std::tuple(account("E2").zustuc, account("E2").zustmuc), std::tuple(25400, 1000));
    expectSoundBooks();

    run("hledpl");
    grid.click(0).click("info").click("Zrušit operaci zaúčtování (rozpárovat)").yes("Zrušit zaúčtování");
    user.press(Qt::Key_Escape);
    leave();
    // Unpairing takes away the three lines of the payment and leaves the revaluations alone.
    EXPECT_EQ(journalOf(books), revaluations);
    const Faktury reopened = books.faktury.read(invoice.recno);
    EXPECT_EQ(std::tie(reopened.zbyfa, reopened.zbyfam), std::tuple(25100, 1000));
    expectSoundBooks();
}

} // namespace
} // namespace obrix::bank

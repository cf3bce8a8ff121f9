/*
 * Runs the bank closing command through its dialogs and checks what it leaves in the journal, in
 * the bank account's row and in the company's row. Each test stores items with addBankItem, starts
 * the command, answers the prompts in the order they appear and reads the rows back. Runs that are
 * declined or refused are checked as well as those that close a month.
 */
#include "bank/commands.h"
#include "posting/tests/form_fixture.h"

namespace obrix::bank {
namespace {

using test::addBankItem;
using test::journalOf;
using testing::ElementsAre;

struct BankClosing : posting::PostingForms {
    // Runs after the test body, so books left inconsistent fail a test whose own expectations
    // held.
    ~BankClosing() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    test::User& start() { return user.run(addCommands, "uzaverb"); }
    Uctyb account(const QString& code) { return books.uctyb.find(Uctyb::Druuc == code).value(); }
};

TEST_F(BankClosing, SendsMarkedItemsToTheirOwnAccountAndOpensTheNextYear)
{
    configure([](Dod& company) {
        company.dobdb = Period(201212);
        company.dobdp = company.dobdd = company.dobdo = Period(201302);
        company.platby_z = true;
        // The marked outgoing item of -300 is closed against this account, the marked incoming
        // 1000 against 39530.
        company.platby_zv = 31400;
    });
    addBankItem(books, 1000, {.saldo = "Z"});
    addBankItem(books, -300, {.saldo = "Z"});
    start().no("BANK.ÚČTY za období 2012/12 ?").ok("Uzávěrka bank.účtů nebyla provedena.").finish();
    start().yes("2012/12").ok("Uzávěrka proběhla a bylo nastaveno období 2013/01 !").finish();

    EXPECT_THAT(journalOf(books, Hlaknif::Zamk), ElementsAre("2012/12 22100 MD 1000,00", "2012/12 39530 DAL 1000,00",
                                                             "2012/12 22100 DAL 300,00", "2012/12 31400 MD 300,00"));
    EXPECT_EQ(account("E2").obdjb, Period(201301));
    EXPECT_EQ(books.dod.row().dobd, Period(201301));
    EXPECT_EQ(books.dod.row().dobdzb, Period(201212));
}

TEST_F(BankClosing, RefusesAnAccountWithoutItsAccountOfUnidentifiedPayments)
{
    addBankItem(books, 1000);
    // The unposted 1000 now has no account to be moved to, so the closing must stop before it
    // writes a line.
    books.uctyb.edit(account("B1"), [](Uctyb& lacking) { lacking.staucm = 0; });
    start()
        .yes("2012/03")
        .ok("U banky B1 chybí účet neidentifikovaných plateb příjmů.")
        .ok("nebyla provedena")
        .finish();
    EXPECT_THAT(journalOf(books), ElementsAre());
    EXPECT_FALSE(books.platby.where(Platby::Stapl).exists());
}

TEST_F(BankClosing, ClosesOneAccountWhileAnotherIsHeld)
{
    configure([](Dod& company) { company.dobdjb = company.dbank_por = true; });
    addBankItem(books, 100);
    addBankItem(books, 200, {.banpl = "E2"});
    start().press(Qt::Key_Escape).ok("Uzávěrka bankovních účtů nebyla provedena.").finish();

    test::Workstation other(*this);
    Uctyb held = account("E2");
    // The lock lives until the test ends, so both closings of B1 below succeed while E2 is still
    // held.
    Lock theirs = other.books.uctyb.lock(held);
    start();
    grid.click(1, {"Uzavřít", 1}).click("Uzavřít pro účtování").ok("UCTYB").ok("Uzávěrka nebyla provedena.").finish();
    start();
    grid.click(0, {"Uzavřít", 1}).click("Uzavřít pro účtování").ok("nastaveno období 2012/04 !").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 22100 MD 100,00", "2012/03 39530 DAL 100,00"));
    EXPECT_EQ(books.dod.row().dobdb, Period(201203)) << "E2 has no period of its own yet";

    start();
    grid.click(0, "Uzavřít").click("Uzavřít pro pořizování").ok("Byla uzavřena období pro pořízení bank.").finish();
    // Only the entry period moved in this last run: posting stays at April, where the run before
    // put it, and entry is a month ahead.
    EXPECT_EQ(account("B1").obdjb, Period(201204));
    EXPECT_EQ(account("B1").obdjb_por, Period(201205));
}

TEST_F(BankClosing, LeavesALaterLockedPeriodAsItIs)
{
    // Unlocking the journal from June has made May the locked period while March is still open.
    configure([](Dod& company) { company.dobdzb = Period(201205); });
    // A closing of March would otherwise put 2012/03 into dobdzb, as the first test shows for
    // 2012/12.
    start().yes("2012/03").ok("nastaveno období 2012/04 !").finish();
    EXPECT_EQ(books.dod.row().dobdzb, Period(201205));
    EXPECT_EQ(books.dod.row().dobdb, Period(201204));
}

} // namespace
} // namespace obrix::bank

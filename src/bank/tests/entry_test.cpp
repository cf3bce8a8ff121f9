/*
 * Drives the bank statement entry form by keys and clicks, then checks what it left in the books:
 * items, postings, paid invoices and account balances. A test sets up accounts, invoices or
 * settings, opens the form with start() or run(), and normally closes it with leave() before
 * reading the final state. A second Workstation plays another user who changes or locks the same
 * data while the form is open. Item numbers join statement and line, so statement 12 yields 12001,
 * 12002 and 12003.
 */
#include "bank/rules/entry.h"
#include "bank/rules/revaluation.h"
#include "bank/tests/fixture.h"
#include "posting/rules/posting_locks.h"

namespace obrix::bank {

namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

struct Entry : BankTest {
    User& start(const QString& code = "B1") { return run("vstbank").choose("Bankovní účet", code).click("OK"); }
    void leave() { user.press(Qt::Key_Escape).finish(); }
    Platby lastItem() { return books.platby.all().last().value(); }
};

TEST_F(Entry, AStatementIsEnteredWithoutTheMouse)
{
    // The year's opening and both balances start equal, so that the daily turnovers and the final
    // check can be reconciled from 10 000.
    books.uctyb.all().edit([](Uctyb& row) { row.zustuc = row.zustmuc = row.poc_rok = 10000; });
    const Faktury invoice = addInvoice(books, {.cisfa = 501, .casfa = 2400.60_d, .ad1fa = "Novák", .uctfa = "19/0100"});

    run("vstbank").type("\n\n").enter("12").enter("15.03.2012").type("\n");
    user.enter("501").type("\n");
    EXPECT_EQ(user.value("Částka"), "2 400,60");
    // Paying 2 400 against an invoice of 2 400,60 leaves 0,60, which is expected on 54800 in the
    // journal below, with the invoice closed all the same.
    user.enter("2400").shot("invoice");
    EXPECT_THAT(grid.rows(), ElementsAre("22100||2 400,00||", "31100|||2 400,00|"));
    user.type("\n\n\n");

    ASSERT_TRUE(user.isAt("Var.s."));
    user.press(Qt::Key_Up).press(Qt::Key_Down).type("\n").enter("77").enter("-1200").enter("Telefon").type("\n");
    // Steps through the remaining fields by Enter alone, so the test does not depend on how many
    // fields a tax item shows.
    while (!user.isAt("účtovat"))
        user.type("\n");
    user.type("\n").press(Qt::CTRL | Qt::Key_Return).shot("tax").type("\n");

    user.press(Qt::Key_Up).press(Qt::Key_Up).type("\n\t").enter("5000").type("\n\n\n");
    EXPECT_EQ(user.value("Na konci"), "16 200,00");
    leave();

    QStringList items;
    for (const Platby& item : books.platby.rows())
        items << QString("%1 %2 %3 %4").arg(item.cvupl).arg(item.typpl, item.zbypl.toString(2), item.drfpl);
    // The third item keeps its whole 5 000 unpaired because it was never posted. For the same
    // reason the journal below has no line for it, while the balance does count it.
    EXPECT_THAT(items, ElementsAre("12001 F 0,00 OF", "12002 D 0,00 UC", "12003 F 5000,00 "));
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 MD 2400,00", "2012/03 31100 DAL 2400,60", "2012/03 54800 MD 0,60",
                            "2012/03 22100 DAL 1200,00", "2012/03 34320 MD 200,00", "2012/03 51800 MD 1000,00"));
    EXPECT_EQ(books.platby.row().uctpl, "19/0100");
    EXPECT_EQ(lastItem().dddpl, "");
    EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
    // 10 000 + 2 400 - 1 200 + 5 000 = 16 200. The turnover print groups the same movements as
    // receipts of 7 400 and payments of 1 200.
    EXPECT_EQ(account().zustuc, 16200);
    EXPECT_EQ(account().cisuc, 12);

    run("t0bank").click("Přehled denních obratů");
    EXPECT_THAT(user.click("tisk").printed(), HasText("12 | 10 000,00 | 7 400,00 | 1 200,00 | 16 200,00"));
    leave();
    EXPECT_THAT(run("kontrb").yes("Provést kontrolu").printed(), HasText("Nebyly nalezeny žádné rozdíly."));
    user.finish();
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Entry, AForeignAccountConvertsAtTheRateTyped)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.kurs = 25; });
    addInvoice(books,
               {.smefa = "D", .cisfa = 8, .casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});

    // A symbol of 0 matches no invoice, so the invoice is picked from the list, which then fills
    // in its real symbol 8.
    start("E2").fill("Var.s.", "0").click("vyber");
    EXPECT_EQ(user.value("Var.s."), "8");
    EXPECT_EQ(user.value({"Částka", 1}), "-2 500,00");
    user.click("uložit").fill("Částka", "40").fill("Kurs", "25,5").click("uložit");
    EXPECT_EQ(user.value("Kurs"), "25,500");
    user.click("Poslední pohyby v bance");
    EXPECT_THAT(grid.column("Částka"), ElementsAre("-100,00", "40,00"));
    user.press(Qt::Key_Escape);
    leave();

    EXPECT_EQ(lastItem().caspl, 1020);
    // The taken invoice paid out 2 500 crowns (100 euros) and the receipt of 40 euros at 25,5
    // brought 1 020, so the balances are -2 500 + 1 020 = -1 480 and -100 + 40 = -60.
    EXPECT_EQ(account("E2").zustuc, -1480);
    EXPECT_EQ(account("E2").zustmuc, -60);
    EXPECT_TRUE(books.faktury.row().zrufa);
    EXPECT_EQ(faultsOf(books), noFaults);
}

// At a negative rate a receipt in the currency would be stored as a payment in crowns.
TEST_F(Entry, AForeignAccountRefusesANegativeRate)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.kurs = 25; });
    start("E2").fill("Částka", "40").fill("Kurs", "-25").click("uložit").ok("Kurs nesmí být záporný !");
    EXPECT_EQ(books.platby.count(), 0);
    // The refusal puts the cursor on the field to be corrected and keeps the amount, so changing
    // the rate alone is enough to store 40 × 25 = 1 000 crowns.
    EXPECT_TRUE(user.isAt("Kurs"));
    EXPECT_EQ(user.value("Částka"), "40,00");
    user.fill("Kurs", "25").click("uložit");
    leave();
    EXPECT_EQ(std::tuple(lastItem().caspl, lastItem().casplm), std::tuple(1000, 40));
    EXPECT_EQ(faultsOf(books), noFaults);
}

// The crowns shown were worked out under the units that the list quoted the rate for: once another station has changed
// them, the item is refused as shown and stored again under the new ones.
TEST_F(Entry, AForeignItemConvertedUnderUnitsChangedMeanwhileIsRefused)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.kurs = 25; });
    start("E2").fill("Částka", "40").fill("Kurs", "25");
    EXPECT_EQ(user.value({"Částka", 1}), "1 000,00");
    {
        // The other station lives only in this block. It changes the units after the form has
        // worked out its crowns but before the item is saved.
        test::Workstation other(*this);
        other.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").ok("Množství měny v číselníku měn mezitím změnil jiný uživatel.");
    EXPECT_EQ(books.platby.count(), 0);
    // With a rate of 25 now quoted for 100 euros, 40 euros make 40 × 25 / 100 = 10 crowns. The
    // form already shows this after the refusal, so the second save stores what the user sees.
    EXPECT_EQ(user.value({"Částka", 1}), "10,00");
    user.click("uložit");
    leave();
    EXPECT_EQ(std::tuple(lastItem().caspl, lastItem().casplm), std::tuple(10, 40));
    EXPECT_EQ(account("E2").zustuc, 10);
    EXPECT_EQ(faultsOf(books), noFaults);
}

// An invoice in crowns is paid from a foreign account with its remainder converted at the rate of the entry, paid out
// for a supplier's and received for a customer's.
TEST_F(Entry, AForeignAccountTakesOverACrownInvoiceAtTheEntryRate)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.kurs = 25; });
    BankEntry entry = BankEntry::first(books, account("E2"));
    entry.takeOver(books, addInvoice(books, {.smefa = "O", .cisfa = 9, .casfa = 2510}));
    // 2 510 crowns at 25 are 100,40 euros. An amount that does not divide evenly into whole euros
    // shows that the cents survive the conversion.
    EXPECT_EQ(entry.item.casplm, Decimal::fromScaled(10040, 2));
    EXPECT_EQ(entry.item.caspl, 2510);
    entry.takeOver(books, addInvoice(books, {.smefa = "D", .cisfa = 10, .casfa = 1000}));
    // The same entry takes over a second invoice, so the values of the first must be fully
    // replaced: -1 000 / 25 = -40, as the amount and as the remainder.
    EXPECT_EQ(entry.item.casplm, -40);
    EXPECT_EQ(entry.item.zbyplm, -40);
    EXPECT_EQ(entry.item.caspl, -1000);
}

TEST_F(Entry, AChangedAmountOrKindDropsThePrePosting)
{
    start().choose("Typ položky", "Univerz.").fill("Částka", "100").click("účtovat").click("uložit");
    user.fill("Částka", "120").click("uložit");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Chybně zaúčtováno"));
    EXPECT_EQ(books.platby.count(), 0);

    // Switching the kind away and back discards the pre-posting, so the item is stored unposted
    // with all of its 120 open and no journal line. The next item, of 1, is then abandoned, which
    // is why the last stored row is still the one of 120.
    user.choose("Typ položky", "Faktura").choose("Typ položky", "Univerz.").click("uložit");
    user.fill("Částka", "1").click("konec").no("Zrušit tento pohyb ?").click("konec").yes("Zrušit").finish();
    EXPECT_EQ(lastItem().zbypl, 120);
    EXPECT_EQ(books.hlaknif.count(), 0);
}

TEST_F(Entry, CtrlEnterStoresAsTheSaveButtonDoes)
{
    start().choose("Typ položky", "Univerz.").fill("Částka", "100").click("účtovat").click("uložit");
    // The focus is moved to another button first, so the key must save from wherever the cursor
    // stands.
    user.click("Popis").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(books.platby.count(), 1);
    leave();
}

TEST_F(Entry, BooksInDifferentPeriodsLeaveTheItemUnpaired)
{
    // With dneparovat set and the invoice book's period a month behind, the chosen invoice only
    // fills the form: the item keeps its full 300 open and no pairing row is written.
    configure([](Dod& company) {
        company.dneparovat = true;
        company.dobdo = Period(201202);
    });
    addInvoice(books, {.cisfa = 5, .casfa = 300});
    start()
        .fill("Ze dne", "01.04.2012")
        .ok("Datum platby neodpovídá")
        .fill("Var.s.", "5")
        .click("vyber")
        .click("uložit");
    leave();
    EXPECT_EQ(lastItem().zbypl, 300);
    EXPECT_EQ(books.plafa.count(), 0);
}

TEST_F(Entry, ARefusedItemLeavesNothingAndStaysInTheForm)
{
    addBankItem(books, 1, {.cvupl = 3999});
    start().fill("Výpis číslo", "3").fill("Částka", "50").click("uložit").ok("999 řádků").fill("Výpis číslo", "4");

    Workstation second(*this);
    {
        // The posting lock of book B is held only inside this block; the same save must succeed
        // once it is released.
        const auto locks = posting::zamkni_hkf(second.books, "B");
        user.click("uložit").ok("má zamčený uživatel");
    }
    EXPECT_EQ(account().zustuc, 1);
    // The form still holds the account's record after a refused save, so another station cannot
    // lock it. The balance of 1 comes from the prepared item alone.
    EXPECT_THROW(second.books.uctyb.lockRecord(account().recno).release(), Refusal);
    user.click("uložit");
    leave();
    EXPECT_EQ(lastItem().cvupl, 4001);
    EXPECT_EQ(account().zustuc, 51);
}

TEST_F(Entry, StatementZeroEndsBeforeTheRevaluationLine)
{
    addEuroAccount();
    // A difference line already sits at the end of statement 0. New items must be numbered from 1
    // below it, not after it.
    addBankItem(books, 300, {.banpl = "E2", .cvupl = differenceLine});
    start("E2").fill("Částka", "10").click("uložit");
    leave();
    EXPECT_EQ(lastItem().cvupl, 1);

    addBankItem(books, 1, {.banpl = "E2", .cvupl = 998});
    start("E2").fill("Částka", "10").click("uložit").ok("Výpis číslo 0 už má 998 řádků");
    user.press(Qt::Key_Escape).yes("Zrušit tento pohyb ?").finish();
}

TEST_F(Entry, RefusesAnAccountThatCannotBeUsed)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").remove();
    start("E2").ok("Měna s označením EUR není v číselníku cizích měn !").finish();

    // With pr_vse off, access is limited to what pr_bvs names, here E2, so B1 is refused before
    // the form opens.
    station.rights.pr_vse = false;
    station.rights.pr_bvs = "E2";
    start("B1").ok("Nemáte právo přístupu k tomuto účtu").finish();
}

} // namespace

} // namespace obrix::bank

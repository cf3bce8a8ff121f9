/*
 * Works the bank's registers as a user would: posting rules, account cards with their periods,
 * currencies and balances, and the overview of balances. Tests run a command, change fields or
 * cancel questions, and compare the stored rows with what was accepted or refused. A second
 * Workstation deletes rows, holds locks or keeps a transaction open, to show which changes wait,
 * are refused or are skipped. The recount tests also follow the opening balance from last year's
 * folder into this year.
 */
#include "bank/rules/accounts.h"
#include "bank/tests/fixture.h"
#include "posting/rules/posting_locks.h"

namespace obrix::bank {

namespace {

using namespace test;
using testing::ElementsAre;

using Registers = BankTest;

TEST_F(Registers, ARuleIsAddedEditedPrintedAndDeleted)
{
    books.afm.append({.fcis = 7, .fna1 = "Telefonní a.s."});
    // With no rule in the register, deleting has nothing to ask about and the new rule follows at
    // once. A rule without a bank account is not stored.
    run("ppredkb").click("vymaž").click("nový").click("oprav").click("Uložit").ok("Je nutné vyplnit účet");
    user.fill("Číslo bankovního účtu", "19/0100").fill("Popis položky", "Telefon").fill("Částka v Kč", "-1200");
    user.choose("Typ položky", "Daňový").click("20%").fill("Partner", "7").fill("Účet", "51800").shot("filled");
    // The items it makes tax documents would take a split that no longer makes up the amount.
    user.fill("Částka v Kč", "-2400").click("Uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Chybně zadané daně"));
    user.fill("Částka v Kč", "-1200").click("Uložit").yes("Uložit položku do předkontací");

    const Predkb rule = books.predkb.row();
    EXPECT_EQ(rule.typpl, "D");
    // The tax is kept as a positive number although the amount of the rule is negative.
    EXPECT_EQ(rule.danpl2, 200);
    EXPECT_EQ(rule.cfmpl, 7);
    EXPECT_THAT(user.click("opis").printed(), HasText("Telefon | 19/0100 | -1 200,00 | D | 51800"));
    user.click("vymaž").yes("Vymazat předkontaci").click("konec").finish();
    EXPECT_EQ(books.predkb.count(), 0);
}

// A cancelled account picker leaves the typed account in its box; a rule must not post to an account the chart lacks.
TEST_F(Registers, ARuleRefusesAnAccountTheChartLacksWhenItsPickerIsCancelled)
{
    run("ppredkb").click("nový").click("oprav").fill("Číslo bankovního účtu", "19/0100").fill("Účet", "99999");
    user.press(Qt::Key_Escape).click("Uložit").ok("Chybné číslo účtu: 99999.");
    user.fill("Účet", "51800").fill("Zaúčtovat zálohu", "88888").press(Qt::Key_Escape);
    user.click("Uložit").ok("Chybné číslo účtu: 88888.");
    // Zero stands for no advance account and passes the check, unlike a number that the chart does
    // not have.
    user.fill("Zaúčtovat zálohu", "0").click("Uložit").yes("Uložit položku do předkontací");
    EXPECT_EQ(books.predkb.row().aucetpk, 51800);

    // An account that the chart has lost since the rule was stored does not stop a change of its other fields.
    books.predkb.all().edit([](Predkb& rule) { rule.aucetpk = 99999; });
    user.click("oprav").fill("Popis položky", "Nájem").click("Uložit").yes("Uložit položku do předkontací");
    EXPECT_EQ(books.predkb.row().nazevpk, "Nájem");
    user.click("konec").finish();
}

TEST_F(Registers, ARuleThatAnotherStationDeletedIsNotStoredAgain)
{
    books.predkb.append({.ucetpk = "19/0100", .nazevpk = "Telefon", .aucetpk = 51800});
    run("ppredkb").click("oprav").fill("Popis položky", "Nájem");
    Workstation second(*this);
    // The rule disappears while its editor is open. Saving must report this and not append the row
    // anew, so the count at the end stays 0.
    second.books.predkb.all().remove();
    user.click("Uložit").yes("Uložit položku do předkontací").ok("Předkontaci mezitím vymazal jiný uživatel.");
    user.click("Zrušit").click("konec").finish();
    EXPECT_EQ(books.predkb.count(), 0);
}

TEST_F(Registers, OnlyTheLatestAccountStepsBackAndTheEarliestSetsTheCompanyPeriod)
{
    configure([](Dod& company) { company.dobdjb = true; });
    addEuroAccount();
    // B1 is a month ahead of E2, which makes it the only account that may step back.
    books.uctyb.edit(account(), [](Uctyb& row) { row.obdjb = Period(201204); });
    const QString stepBack = "Vrátit období o měsíc";

    run("puctb");
    EXPECT_THAT(grid.column("Akt.obd."), ElementsAre("2012/04", "2012/03"));
    // The second click has no effect: B1 goes from 2012/04 to 2012/03 and stays there for the rest
    // of this visit to the card.
    user.click("oprava").click(stepBack).click(stepBack).click("konec");
    EXPECT_THAT(user.click("opis").printed(), HasText("B1 | Běžný účet | Kč | 2012/03 | 22100"));
    user.click("konec").finish();

    // After the register is reopened, a step back reaches 2012/02, now the earliest period of all
    // accounts, and the company's period follows it.
    run("puctb").click("oprava").click(stepBack).click("konec").click("konec").finish();
    EXPECT_EQ(books.dod.row().dobdb, Period(201202));

    // With no accounts there is no earliest period, so the company keeps the one it had.
    books.uctyb.all().remove();
    run("puctb").click("konec").finish();
    EXPECT_EQ(books.dod.row().dobdb, Period(201202));
}

// Periods in line need no write: the register opens and closes while another station is storing.
TEST_F(Registers, AccountsWhosePeriodsAreInLineOpenWhileAnotherStationWrites)
{
    configure([](Dod& company) { company.dobdjb = true; });
    // This first run does any aligning that is still due; it has to come before the other
    // station's transaction, so that the run inside finds nothing to write.
    run("puctb").click("konec").finish();
    // A short patience makes an unexpected write give up quickly instead of waiting for the open
    // transaction.
    station.store.setPatience(std::chrono::milliseconds(50));
    Workstation second(*this);
    second.books.transaction([&] {
        second.books.predkb.append({.ucetpk = "19/0100", .nazevpk = "Telefon", .aucetpk = 51800});
        run("puctb");
        EXPECT_THAT(grid.column("Akt.obd."), ElementsAre("2012/03"));
        user.click("konec").finish();
    });
    EXPECT_EQ(books.predkb.count(), 1);
}

// An account that another station is working with keeps its period; the others are brought into line all the same.
TEST_F(Registers, AnAccountHeldByAnotherStationIsLeftAloneAndTheOthersAreAligned)
{
    addEuroAccount();
    books.uctyb.edit(account(), [](Uctyb& row) { row.obdjb = Period(201204); });
    books.uctyb.edit(account("E2"), [](Uctyb& row) { row.obdjb = Period(201205); });
    Workstation second(*this);
    Uctyb held = second.books.uctyb.find(Uctyb::Druuc == "B1").value();
    // The lock lives to the end of the test, so B1 is held during the whole run of the register.
    const Lock lock = second.books.uctyb.lock(held);

    run("puctb").click("konec").finish();
    EXPECT_EQ(account().obdjb, Period(201204));
    // E2 was two months ahead and returns to 2012/03, while B1 keeps its 2012/04.
    EXPECT_EQ(account("E2").obdjb, Period(201203));
}

TEST_F(Registers, TheCardRefusesAnAccountTheChartLacksWhenItsPickerIsCancelled)
{
    const int before = account().uctuc;
    run("puctb").click("oprava").fill("Účet banky", "99999").press(Qt::Key_Escape).ok("Chybné číslo účtu: 99999.");
    // Checked twice, while the card is open and after it is left, since neither the refusal nor
    // the closing may store the account.
    EXPECT_EQ(account().uctuc, before);
    user.press(Qt::Key_Escape).click("konec").finish();
    EXPECT_EQ(account().uctuc, before);
}

TEST_F(Registers, TheCurrencyChangesOnlyAfterAQuestion)
{
    books.uctyb.edit(account(), [](Uctyb& row) { row.cizmuc = true, row.menauc = "EUR"; });
    run("puctb").click("oprava").fill("Měna", "usd").no("Změnit měnu u účtu ?");
    // Answering no brings the old currency back into the field.
    EXPECT_EQ(user.value("Měna"), "EUR");
    // Agreeing to the change does not make an unknown currency valid: the cursor stays in the
    // field until a usable code is typed.
    user.enter("XXX").yes("Změnit");
    EXPECT_TRUE(user.isAt("Měna"));
    user.enter("USD").yes("Změnit");
    // The change is stored as soon as it is confirmed, before the card is closed.
    EXPECT_EQ(account().menauc, "USD");
    // An account that is no longer a foreign one falls back to crowns without a question.
    user.tick("Devizový účet v cizí měně", false).click("konec").click("konec").finish();
    EXPECT_EQ(account().menauc, "Kč");
}

TEST_F(Registers, TheBalanceIsRecountedFromTheOpeningOne)
{
    addBankItem(books, 300);
    // An item of 2013 lies beyond this year, so the recount must leave it out: 1 000 + 300 = 1
    // 300.
    addBankItem(books, 999, {.obdpl = Period(201301)});
    const QString recount = "Nastavit počáteční stav";

    // The question has three answers: cancel changes nothing, yes takes the opening from last
    // year's books, and no recounts from the opening in the form.
    run("puctb").click("oprava").click(recount).cancel("Nastavit jako").ok("Stav zůstal beze změny.");
    user.click(recount).yes("Nastavit jako").ok("Není zadaná cesta k minulému roku.");
    user.fill("Zůstatek na počátku roku", "1000").click(recount).no("Nastavit jako").ok("byl přepočítán");
    EXPECT_EQ(account().zustuc, 1300);
    EXPECT_EQ(account().zustmuc, 1300);

    // Last year's balance of 50 holds a January item of 20, which is this year's and lies in this folder as well.
    const QString lastYear = addFolder("R2011");
    Books old(zq, lastYear);
    addBankItem(old, 5, {.obdpl = Period(201112)});
    addBankItem(old, 20, {.obdpl = Period(201201)});
    // Set after the items are added, because adding them moves the balance as well.
    old.uctyb.all().edit([](Uctyb& row) { row.zustuc = 50; });
    addBankItem(books, 20, {.obdpl = Period(201201)});
    configure([](Dod& company) { company.dcknihas = "R2011"; });
    // Left at the year before, the path would open this year with that year's end.
    old.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201001);
        year.dobdu2 = Period(201012);
    });
    user.click(recount).yes("Nastavit jako").ok("obsahuje období 2010/01 - 2010/12, která na tento rok nenavazují.");
    // The refusal leaves the opening typed earlier in place.
    EXPECT_EQ(account().poc_rok, 1000);
    old.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201101);
        year.dobdu2 = Period(201112);
    });
    user.click(recount).yes("Nastavit jako").ok("byl přepočítán");
    // The January item is taken out of last year's balance, 50 - 20 = 30, and counted among this
    // year's movements instead: 30 + 300 + 20 = 350.
    EXPECT_EQ(account().poc_rok, 30);
    EXPECT_EQ(account().poc_rokm, 30);
    EXPECT_EQ(user.value("Aktuální zůstatek na účtu"), "350,00");

    Workstation second(*this);
    // While another station holds the posting lock of book B, the recount cannot run, and the user
    // is told that it was not carried out.
    const auto locks = posting::zamkni_hkf(second.books, "B");
    user.click(recount).no("Nastavit jako").ok("má zamčený").ok("Přepočet nebyl proveden.");
    user.click("konec").click("konec").finish();
}

TEST_F(Registers, ARecountKeepsTheCurrencyBalanceOfAForeignAccountInItsCurrency)
{
    Uctyb euro = addEuroAccount();
    euro = books.uctyb.edit(euro, [](Uctyb& row) { row.poc_rok = 2500, row.poc_rokm = 100; });
    // Rows are appended directly to control every currency field. The running count gives them
    // separate numbers, 1001 to 1003.
    const auto item = [&](const Decimal& crowns, const Decimal& euros, bool inEuro) {
        books.platby.append({.obdpl = books.dod.row().dobdb,
                             .banpl = "E2",
                             .cvupl = 1001 + int(books.platby.all().count()),
                             .caspl = crowns,
                             .cizmpl = inEuro,
                             .menapl = inEuro ? "EUR" : "",
                             .casplm = euros,
                             .kurspl = inEuro ? Decimal(25) : Decimal(1)});
    };
    item(250, 10, true);
    // A fee charged in crowns, as a statement in crowns stages it on this account.
    item(50, 0, false);
    item(125, 5, true);

    const Uctyb recounted = recountBalance(books, euro, posting::zamkni_hkf(books, "B"));
    // The crowns take in all three items, 2 500 + 250 + 50 + 125 = 2 925, but the euros only the
    // two in euros, 100 + 10 + 5 = 115.
    EXPECT_EQ(recounted.zustuc, 2925);
    EXPECT_EQ(recounted.zustmuc, 115);
}

TEST_F(Registers, BalancesMirrorCrownAccountsThatAreFree)
{
    // This account carries a currency code but is not marked as foreign, so it is treated as one
    // in crowns and its code is replaced by Kč.
    books.uctyb.append({.druuc = "A1", .nazuc = "Spořicí", .uctuc = 22120, .zustuc = 70, .menauc = "EUR"});
    books.uctyb.edit(account(), [](Uctyb& row) { row.zustuc = 30; });
    Workstation second(*this);
    const Lock held = second.books.uctyb.lockRecord(account().recno);

    run("zuucty");
    // A1 is free and gets its 70 copied into the currency balance. B1 is locked by the other
    // station, so its currency balance stays 0, yet its 30 crowns still count in the total of 100.
    EXPECT_THAT(grid.rows(), ElementsAre("A1|Spořicí|22120|70,00|70,00|Kč", "B1|Běžný účet|22100|30,00|0,00|Kč"));
    EXPECT_THAT(user.click("opis").printed(), HasText("Celkem | 100,00"));
    user.click("konec").finish();
}

} // namespace

} // namespace obrix::bank

#include "bank/rules/repair.h"
#include "bank/tests/fixture.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/payment_tax_document.h"

namespace obrix::bank {

namespace {

using namespace test;
using testing::ElementsAre;
using testing::Not;

struct Browser : BankTest {
    Platby addAdvance()
    {
        return addBankItem(books, 1200, {.cispl = 9, .adrpl = "Záloha", .typpl = "D", .caspl2 = 1000, .danpl2 = 200});
    }
    User& startRepair() { return run("hledpl").rightClick("konec").yes("POZOR").click("O"); }
    void leave() { user.press(Qt::Key_Escape).finish(); }
};

TEST_F(Browser, ListsFiltersAndPrints)
{
    addBankItem(books, 100, {.obdpl = Period(201202), .adrpl = "Únor"});
    addBankItem(books, -250, {.adrpl = "Březen"});
    addAdvance();

    run("hledpl");
    EXPECT_EQ(grid.current("Popis platby"), "Březen");
    EXPECT_FALSE(user.isEnabled("tisk DD"));
    grid.click(1, "Typ").type("x").type("u");
    EXPECT_EQ(books.platby.read(2).typpl, "U");
    grid.click(1, "Typ").type("\n");
    EXPECT_EQ(user.title(), "Informace o položce výpisu");
    user.press(Qt::Key_Escape).click("filtr").choose("Pole 1", "Období").click("O K");
    EXPECT_EQ(grid.count(), 2);
    const QString filtered = user.click("tisk").printed();
    EXPECT_THAT(filtered, testing::AllOf(HasText("Období=2012/03"), Not(HasText("Únor"))));
    // The list shows every item again; the print, its heading too, keeps to the condition.
    user.click("Zrušit filtr");
    EXPECT_EQ(grid.count(), 3);
    EXPECT_EQ(user.click("tisk").printed(), filtered);
    user.click("filtr").choose("Pole 1", "zvolte pole ").click("O K");
    EXPECT_THAT(user.click("tisk").printed(),
                testing::AllOf(HasText("Celkem za účet B1 | 1 300,00 | 250,00"), Not(HasText("Období="))));
    leave();
}

TEST_F(Browser, TheTypeGoesOnlyIntoTheItemAsItIsStoredNow)
{
    const Platby item = addBankItem(books, 100, {.adrpl = "Úrok"});
    run("hledpl");
    Workstation second(*this);
    second.books.platby.edit(item, [](Platby& row) { row.adrpl = "Úrok za březen"; });
    grid.click(0, "Typ").type("f");
    EXPECT_EQ(std::tuple(books.platby.read(item.recno).adrpl, books.platby.read(item.recno).typpl),
              std::tuple("Úrok za březen", "F"));
    second.books.platby.remove(item);
    grid.click(0, "Typ").type("u");
    user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    // The refused letter is dropped: the cursor moves on without telling it again, and the item leaves the list.
    user.press(Qt::Key_Tab);
    EXPECT_EQ(grid.count(), 0);
    leave();
    EXPECT_EQ(books.platby.read(item.recno).typpl, "F");
    second.books.platby.recall(item.recno);
}

TEST_F(Browser, CorrectsTheVatAndShowsTheLinesOfTheCurrentItem)
{
    const Platby item = addAdvance();
    const auto payment = posting::Payment::of(item);
    postPayment(books, payment, prePostPayment(books, payment, 1200), item.obdpl, posting::zamkni_hkf(books, "B"));

    run("hledpl").click("konta");
    EXPECT_THAT(GridUser(user, 1).column("Účet"), testing::IsSupersetOf({"22100", "34320", "64800"}));
    user.press(Qt::Key_Escape).click("oprava").click("Osv.").click("ano");
    leave();
    EXPECT_EQ(stored(item).caspl0, 1200);
}

TEST_F(Browser, IssuesATaxDocumentOnce)
{
    books.afm.append({.fcis = 7,
                      .fna1 = "Stavby s.r.o.",
                      .fuli = "Dlouhá 1",
                      .fobe = "Brno",
                      .fpsc = 60200,
                      .fico = 12345678,
                      .fdic = "CZ12345678"});
    const Platby item = addAdvance();

    run("hledpl").click("tisk DD").click("konec").yes("stornovat");
    EXPECT_EQ(books.dodf.row().dcddpl, 0);

    user.click("tisk DD").fill("Odběratel", "55");
    EXPECT_TRUE(user.isAt("Odběratel"));
    user.enter("12345678").click("Dobropis").fill("Text", "Záloha na stavbu").shot("filled");
    const QString printed = user.click("tisk").printed();
    EXPECT_THAT(printed, HasText("D O B R O P I S | č. 1"));
    EXPECT_THAT(printed, HasText("20 % | 1 000,00 | 200,00 | 1 200,00"));
    EXPECT_THAT(printed, HasText("Stavby s.r.o."));
    user.click("uložit").yes("uložit").click("tisk DD").click("uložit").yes("uložit");
    leave();

    EXPECT_EQ(stored(item).cfmpl, 7);
    EXPECT_EQ(stored(item).tddpl, 3);
    EXPECT_EQ(stored(item).cddpl, 1);
    EXPECT_EQ(books.dodf.row().dcddpl, 2);
    EXPECT_EQ(books.dodf.row().pozndd, "Záloha na stavbu");
}

TEST_F(Browser, ANumberTakenMeanwhileIsDrawnAnew)
{
    const Platby item = addAdvance();
    const Pokladna receipt = addCashDocument(books, 120, {.typpo = "D"});
    run("hledpl").click("tisk DD");

    Workstation second(*this);
    EXPECT_EQ(storeTaxDocument(second.books, posting::PaymentTaxDocument::of(second.books, receipt)), 1);
    user.click("uložit").yes("uložit").ok("pod číslem 2");
    leave();
    EXPECT_EQ(stored(item).cddpl, 2);
    EXPECT_EQ(books.dodf.row().dcddpl, 3);
}

TEST_F(Browser, ARepairRelabelsTheJournalButKeepsItsPeriods)
{
    const Platby item = addBankItem(books, 500, {.adrpl = "Vklad"});
    const auto payment = posting::Payment::of(item);
    postPayment(books, payment, prePostPayment(books, payment, 500), Period(201204), posting::zamkni_hkf(books, "B"));

    startRepair().fill("Částka", "0");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Částka nesmí být 0"));
    Workstation second(*this);
    EXPECT_THROW(second.books.platby.lockRecord(item.recno).release(), Refusal);
    user.press(Qt::Key_Escape).ok("Oprava nebyla uložena.");

    user.click("O")
        .fill("Částka", "-500")
        .fill("Var.s.", "4")
        .fill("Popis platby", "Výběr")
        .click("uložit")
        .ok("byla uložena");
    EXPECT_FALSE(user.rightClick("konec").has("O"));
    leave();

    EXPECT_THAT(journalOf(books, Hlaknif::Dtyp == "BV" && Hlaknif::Dvars == 4 && Hlaknif::Pozn == "Výběr"),
                ElementsAre("2012/04 22100 MD 500,00", "2012/04 64800 DAL 500,00"));
    EXPECT_EQ(account().zustuc, -500);
    EXPECT_EQ(account().zustmuc, -500);
    EXPECT_EQ(stored(item).menapl, "Kč");
    EXPECT_EQ(stored(item).kurspl, 1);
    EXPECT_TRUE(stored(item).zrupl);
}

TEST_F(Browser, ARepairStoresNoCrownItemWithoutAnAmount)
{
    const Platby item = addBankItem(books, 500);
    Platby repaired = item;
    repaired.caspl = repaired.casplm = 0;
    EXPECT_THROW(storeRepair(books, item, repaired), Refusal);
    EXPECT_EQ(stored(item).caspl, 500);
    EXPECT_EQ(account().zustuc, 500);
}

// The balance of a euro account is summed from its items' amounts in their currency: a repair that named another
// currency would count dollars among the euros.
TEST_F(Browser, ARepairKeepsAForeignItemInItsAccountsCurrency)
{
    addEuroAccount();
    const Platby item = addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25});
    Platby repaired = item;
    repaired.menapl = "usd";
    repaired.casplm = 110;
    try {
        storeRepair(books, item, repaired);
        ADD_FAILURE() << "an item in dollars is stored on the euro account";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Platbu v usd nelze uložit na účet E2, který je veden v EUR.");
    }
    EXPECT_EQ(stored(item), item);
    EXPECT_EQ(account("E2").zustmuc, 100);

    // One that had left the account's currency may keep it, or come back.
    const Platby dollars = books.platby.edit(item, [](Platby& row) { row.menapl = "USD"; });
    repaired = dollars;
    repaired.adrpl = "Opraveno";
    storeRepair(books, dollars, repaired);
    repaired = stored(item);
    repaired.menapl = "eur";
    storeRepair(books, stored(item), repaired);
    EXPECT_EQ(stored(item).menapl, "eur");
}

// The repair form worked the crowns of a new amount out under the units that the list quoted then; once another station
// has changed them, the repair is refused and the item stays as it was.
TEST_F(Browser, ARepairConvertedUnderUnitsChangedMeanwhileIsRefused)
{
    addEuroAccount();
    const Platby item = addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25});
    Platby repaired = item;
    repaired.casplm = repaired.zbyplm = 110;
    repaired.caspl = repaired.zbypl = 2750;
    test::Workstation other(*this);
    other.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    EXPECT_EQ(test::refusalOf([&] { storeRepair(books, item, repaired, 1); }), posting::currencyUnitsChanged);
    EXPECT_EQ(stored(item), item);
    EXPECT_EQ(account("E2").zustuc, 2500);

    repaired.caspl = repaired.zbypl = 27.50_d;
    storeRepair(books, item, repaired, 100);
    EXPECT_EQ(std::tuple(stored(item).casplm, stored(item).caspl), std::tuple(110, 27.50_d));
}

// Once refused, the form shows the remainder it worked out in crowns under the new units too, so that the item is not
// stored with more left to post than it is worth.
TEST_F(Browser, ARepairRefusedForChangedUnitsShowsItsRemainderUnderTheNewOnes)
{
    addEuroAccount();
    const Platby item = addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25});
    startRepair().fill({"Částka", 1}, "110").fill("K zaúčtování", "0").fill({"K zaúčtování", 1}, "10");
    {
        test::Workstation other(*this);
        other.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").ok("Množství měny v číselníku měn mezitím změnil jiný uživatel.");
    EXPECT_EQ(stored(item), item);
    user.click("uložit").ok("byla uložena");
    leave();
    EXPECT_EQ(std::tuple(stored(item).caspl, stored(item).zbypl), std::tuple(27.50_d, 2.50_d));
}

// A fee in crowns on a currency account has no amount in the account's currency, and a repair gives it none.
TEST_F(Browser, ARepairOfACrownItemOnACurrencyAccountKeepsItWithoutACurrencyAmount)
{
    addEuroAccount();
    const Platby item =
        books.platby.edit(addBankItem(books, -300, {.banpl = "E2", .adrpl = "Poplatek"}), [](Platby& fee) {
            fee.cizmpl = false;
            fee.menapl = "Kč";
            fee.kurspl = 1;
            fee.casplm = fee.zbyplm = 0;
        });
    const Decimal inEuros = account("E2").zustmuc;
    startRepair().fill("Částka", "-400").fill("K zaúčtování", "-400");
    user.click("uložit").ok("byla uložena");
    EXPECT_EQ(grid.current("Částka v CM"), "0,00");
    leave();

    EXPECT_EQ(stored(item).caspl, -400);
    EXPECT_EQ(stored(item).zbypl, -400);
    EXPECT_TRUE(stored(item).casplm.isZero() && stored(item).zbyplm.isZero());
    EXPECT_EQ(account("E2").zustuc, -400);
    EXPECT_EQ(account("E2").zustmuc, inEuros);
}

// A statement may bring an item in euros onto a crown account, or the account may have been kept in euros when the
// item came. Its amounts in euros stay its own through a repair: taken for crowns, the item would pay an invoice in
// euros with as many euros as it brought crowns.
TEST_F(Browser, ARepairOfAForeignItemOnACrownAccountKeepsItsCurrencyAmounts)
{
    addEuroAccount();
    const Platby item =
        books.platby.edit(addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25}), [](Platby& row) {
            row.zbyplm = 40;
            row.zbypl = 1000;
        });
    books.uctyb.edit(account("E2"), [](Uctyb& row) {
        row.cizmuc = false;
        row.menauc = "Kč";
        row.zustmuc = row.zustuc;
    });
    Platby repaired = item;
    repaired.adrpl = "Platba EUR";
    storeRepair(books, item, repaired);
    EXPECT_EQ(std::tuple(stored(item).adrpl, stored(item).casplm, stored(item).zbyplm, stored(item).caspl),
              std::tuple("Platba EUR", 100, 40, 2500));

    repaired = stored(item);
    repaired.casplm = 110;
    repaired.caspl = 2750;
    storeRepair(books, stored(item), repaired);
    EXPECT_EQ(std::tuple(stored(item).casplm, stored(item).zbyplm, stored(item).menapl), std::tuple(110, 40, "EUR"));
    EXPECT_EQ(std::tuple(account("E2").zustuc, account("E2").zustmuc), std::tuple(2750, 2750));
}

TEST_F(Browser, ARepairOfAForeignItemConvertsItsAmount)
{
    addEuroAccount();
    const Platby item = addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25});
    startRepair().fill("Kurs", "-26").click("uložit").ok("Kurs nesmí být záporný !");
    EXPECT_TRUE(user.isAt("Kurs"));
    EXPECT_EQ(stored(item), item);
    user.fill("Kurs", "26").fill({"Částka", 1}, "110").fill("K zaúčtování", "0").fill({"K zaúčtování", 1}, "10");
    user.click("uložit").ok("byla uložena");
    leave();

    EXPECT_EQ(stored(item).caspl, 2860);
    EXPECT_EQ(stored(item).zbypl, 260);
    EXPECT_EQ(account("E2").zustuc, 2860);
    EXPECT_EQ(account("E2").zustmuc, 110);
}

// An imported item took its crowns from the whole rate, of which the item keeps three decimals. Passing through its
// rate and amount unchanged left it at 25,123.00 while its journal and balance stayed at 25,123.46.
TEST_F(Browser, ARepairKeepsTheCrownsOfAForeignItemWhoseRateAndAmountStayAsTheyWere)
{
    addEuroAccount();
    const Platby item = addBankItem(books, *Decimal::parse(u"25123.46"),
                                    {.banpl = "E2", .casplm = 1000, .kurspl = *Decimal::parse(u"25.123")});
    const Decimal balance = account("E2").zustuc;
    startRepair().fill("Popis platby", "Platba EUR").fill("Kurs", "25,123").fill({"Částka", 1}, "1000");
    user.fill("K zaúčtování", "0").fill({"K zaúčtování", 1}, "1000");
    user.click("uložit").ok("byla uložena");
    leave();

    EXPECT_EQ(stored(item).caspl, *Decimal::parse(u"25123.46"));
    EXPECT_EQ(stored(item).zbypl, *Decimal::parse(u"25123.46"));
    EXPECT_EQ(stored(item).adrpl, "Platba EUR");
    EXPECT_EQ(account("E2").zustuc, balance);
}

// A revaluation of the account is an item with crowns alone, posted when it is stored.
TEST_F(Browser, ARepairPassingThroughTheCurrencyOfAnExchangeDifferenceKeepsItPosted)
{
    addEuroAccount();
    const Platby item = books.platby.edit(addBankItem(books, 120, {.banpl = "E2", .kurspl = 26}),
                                          [](Platby& row) { row.casplm = row.zbyplm = row.zbypl = 0; });
    startRepair().fill("Kurs", "26").fill({"Částka", 1}, "0").fill({"K zaúčtování", 1}, "0");
    user.click("uložit").ok("byla uložena");
    leave();

    EXPECT_EQ(stored(item).caspl, 120);
    EXPECT_TRUE(stored(item).zbypl.isZero());
    EXPECT_EQ(account("E2").zustuc, 120);
}

// A currency item paired in part keeps its crowns and its remainders, which its journal lines leave open, through a
// repair of its text or date, a changed amount or rate typed back, and a crown remainder cleared and recounted from
// the currency one as it was: recounted at the three decimals kept, it lost what the whole rate gave.
TEST_F(Browser, ARepairKeepsTheCrownsAndRemaindersOfAForeignItemPairedInPart)
{
    addEuroAccount();
    using Fills = std::vector<std::pair<test::Target, QString>>;
    const std::pair<const char*, Fills> cases[] = {
        {"text", {{"Popis platby", "Platba EUR"}}},
        {"date", {{"Ze dne", "16.03.2012"}}},
        {"amount and back", {{{"Částka", 1}, "2000"}, {{"Částka", 1}, "1000"}}},
        {"rate and back", {{"Kurs", "26"}, {"Kurs", "25,123"}}},
        {"remainder passed", {{{"K zaúčtování", 1}, "400"}}},
        {"crown remainder recounted", {{"K zaúčtování", "0"}, {{"K zaúčtování", 1}, "400"}}},
    };
    for (const auto& [what, fills] : cases) {
        SCOPED_TRACE(what);
        books.platby.zap();
        const Platby item = books.platby.edit(
            addBankItem(
                books, *Decimal::parse(u"25123.46"),
                {.banpl = "E2", .datpl = QDate(2012, 3, 15), .casplm = 1000, .kurspl = *Decimal::parse(u"25.123")}),
            [](Platby& row) {
                row.zbyplm = 400;
                row.zbypl = *Decimal::parse(u"10049.66");
            });
        const Decimal balance = account("E2").zustuc;
        startRepair();
        for (const auto& [box, text] : fills)
            user.fill(box, text);
        user.click("uložit").ok("byla uložena");
        leave();
        const Platby after = stored(item);
        EXPECT_EQ(after.caspl, *Decimal::parse(u"25123.46"));
        EXPECT_EQ(after.zbypl, *Decimal::parse(u"10049.66"));
        EXPECT_EQ(after.zbyplm, 400);
        EXPECT_EQ(after.casplm, 1000);
        EXPECT_EQ(account("E2").zustuc, balance);
    }
}

} // namespace

} // namespace obrix::bank

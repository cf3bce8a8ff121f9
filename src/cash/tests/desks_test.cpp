/*
 * Tests the cash desks: their balances and the counting of a till, the numbers given to new rows,
 * the opening balance, and what the card lets a user change. The card is reached through openCard,
 * which opens the list of desks if it is not open yet, and results are read from the stored desk
 * with desk(), which means P1 unless another code is given. Changes made on the card show in the
 * stored desk, in the list and, for periods, in the company's settings, so tests look at more than
 * one of them.
 */
#include "cash/tests/book_fixture.h"

namespace obrix::cash {

namespace {

struct Desks : StoredDocuments {
    test::User& openCard(const QString& code)
    {
        // Starts the list only when no form is open. A test may therefore call this again after
        // closing a card, while it is still in the list.
        if (user.isDone())
            run("ppokl");
        grid.select("PO", code);
        return user.click("oprava");
    }
};

TEST_F(Desks, ShowBalancesAndCountATill)
{
    // Ten euros worth 250 crowns are in E1. The currency balance of the crown desk is then cleared
    // and a desk without a code is added; neither may disturb the list, which shows P1 by its
    // crowns and leaves the nameless desk out.
    add(250, {.oznpo = "E1", .caspopm = 10});
    books.pokl.edit(desk(), [](Pokl& row) { row.zustmpo = 0; });
    books.pokl.append({.nazpo = "Bez kódu"});

    run("zupokl");
    EXPECT_THAT(grid.column("Zůstatek"), ElementsAre("10,00", "1 000,00"));
    EXPECT_THAT(user.click("opis").printed(), AllOf(HasText("250,00 | 10,00 | EUR"), HasText("Celkem | 1 250,00")));
    user.click("výčetka");
    grid.fill(7, "Počet", "2");
    grid.fill(12, "Počet", "3");
    // Three pieces of 0.50 make 1.50 and the two pieces in the other row make 40. The printed
    // difference is the count less the 250 in the books: 41.50 - 250 = -208.50.
    EXPECT_EQ(user.value("Celkem"), "41,50");
    EXPECT_THAT(user.click("opis").printed(),
                AllOf(HasText("E1 Eura"), HasText("0,50 | 3 | 1,50"), HasText("Rozdíl | -208,50")));
    user.click("konec").click("konec").finish();
}

// A counter that went back, as an older backup or a branch's merged desk leaves it, does not number a second row alike.
TEST_F(Desks, NumberPastTheRowsTheirYearAlreadyHolds)
{
    struct Case {
        const char* name;
        // With one series receipts and expenses share the counter cispop; otherwise expenses take
        // their numbers from cispov.
        bool oneSeries;
        std::vector<Decimal> stored;
        int receipts, expenses;
        // The sign picks the side: a negative amount is stored as an expense.
        Decimal next;
        int number;
    };
    // In the second case the expenses -20 and -30 took 1 and 2, and the counter was put back to 1,
    // so the next expense must be 3 and not 1. In the last case the counter 9 is beyond the single
    // row stored, and it is followed as it stands.
    const Case cases[] = {
        {"one series", true, {100, -20, 30}, 2, 0, -5, 4},
        {"the expenses' series", false, {100, -20, -30, 40}, 3, 1, -5, 3},
        {"the receipts' series", false, {100, -20, 40}, 1, 2, 5, 3},
        {"a counter ahead stays", false, {100}, 9, 0, 5, 9},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        books.pokladna.all().remove();
        // The counters start again from nothing, so the rows added below are numbered from 1 in
        // every case.
        books.pokl.edit(desk(), [&](Pokl& row) { row.cispo = each.oneSeries, row.cispop = row.cispov = 0; });
        for (const Decimal& amount : each.stored)
            add(amount);
        // Last year's rows number a series of their own.
        books.pokladna.edit(add(5, {.obdpo = Period(201112)}), [](Pokladna& row) { row.cvupo = 70; });
        // Set after the rows are stored, because storing them has moved the counters on.
        books.pokl.edit(desk(), [&](Pokl& row) { row.cispop = each.receipts, row.cispov = each.expenses; });

        Pokladna document{.obdpo = books.dod.row().dobdp, .oznpo = "P1", .typpo = "U"};
        (each.next > 0 ? document.caspop : document.caspov) = each.next.abs();
        const bool isExpense = each.next < 0;
        // Asking for the first row of a run does not use the number up: the document stored next
        // gets the same one.
        EXPECT_EQ(books.transaction([&] { return firstRowOfRun(books, document, isExpense).cvupoh; }), each.number);
        EXPECT_EQ(vstpoklp(books, document, posting::zamkni_hkf(books, "P")).cvupo, each.number);
        // Storing leaves the counter just past the number given, even where it had lagged behind,
        // so the correction is needed only once.
        EXPECT_EQ(each.oneSeries || !isExpense ? desk().cispop : desk().cispov, each.number + 1);
    }
}

TEST_F(Desks, OpeningBalanceRechainsTheFiscalYear)
{
    // The row in 2013 lies outside the fiscal year and serves as the control: it must come out of
    // all the changes below unaltered.
    const Pokladna receipt = add(200), header = addHeader(-500), nextYear = add(9, {.obdpo = Period(201301)});
    split(header, {{.caspov = 500}});
    const auto set = [&]() -> test::User& { return user.click("Nastavit počáteční stav"); };

    openCard("P1").fill("Zůstatek v pokladně", "100");
    set().cancel("z minulého roku").ok("Stav zůstal beze změny.");
    set().yes("z minulého roku").ok("Není zadaná cesta k minulému roku.");
    set().no("z minulého roku").ok("do mínusu: 1");
    // From the typed 100 the receipt leads to 300 and the expense to 100 + 200 - 500 = -200, so
    // one row ends below zero and the message counts one.
    EXPECT_EQ(user.value("Zůstatek v pokladně"), "-200,00");

    const QString folder = addFolder("LONI");
    configure([&](Dod& company) { company.dcknihas = "LONI"; });
    // Last year's balance of 2 000 holds a January receipt of 300, which is this year's and comes over; the line of
    // a split document and December's expense leave it as it is.
    Books lastYear(zq, folder);
    test::addCashDocument(lastYear, -40, {.obdpo = Period(201112)});
    const Pokladna january = test::addCashDocument(lastYear, 300, {.obdpo = Period(201201)});
    lastYear.pokladna.append({.idh = january.id, .dpor = 1, .obdpo = Period(201201), .oznpo = "P1", .caspop = 300});
    lastYear.pokl.all().edit([](Pokl& row) { row.zustpo = 2000; });
    // A folder whose settings still hold this year is no last year of it.
    set().yes("z minulého roku").ok("obsahuje období 2012/01 - 2012/12, která na tento rok nenavazují.");
    // A refused folder leaves the balance of the earlier step, -200, and not a half-finished
    // chain.
    EXPECT_EQ(desk().zustpo, -200);
    lastYear.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201101);
        year.dobdu2 = Period(201112);
    });
    // Nor is one of another firm, though its year fits.
    configure([](Dod& company) { company.dico = 12345678; });
    lastYear.dod.edit([](Dod& year) {
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    set().yes("z minulého roku").ok("obsahuje data jiné firmy (IČO 87654321).");
    EXPECT_EQ(desk().zustpo, -200);
    lastYear.dod.edit([](Dod& year) { year.dico = 12345678; });
    set().yes("z minulého roku");
    // The opening balance is 2000 - 300 = 1700, last year's balance without the January receipt.
    // The receipt starts from 1700, the header from 1700 + 200 = 1900, and the desk ends at 1900 -
    // 500 = 1400.
    EXPECT_EQ(std::tuple(stored(receipt).caspoz, stored(header).caspoz, desk().zustpo, desk().zustmpo),
              std::tuple(1700, 1900, 1400, 1400));
    EXPECT_EQ(books.pokladna.all().last()->caspoz, 0);
    EXPECT_EQ(stored(nextYear), nextYear);

    user.click("konec");
    openCard("E1").click("Nastavit počáteční stav").yes("").ok("Nenašel jsem pokladnu v minulém roce.");
    user.click("konec").click("konec").finish();
}

TEST_F(Desks, CardChangesCurrencyAndPeriodOnlyAsAllowed)
{
    configure([](Dod& company) { company.dobdjp = true; });
    books.pokl.edit(desk(), [](Pokl& row) { row.obdjp = Period(201205); });

    // The answer no keeps EUR. Clearing "Valutová" afterwards is what turns the desk to crowns.
    openCard("E1").fill("Měna", "USD").no("Změnit měnu u pokladny ?");
    EXPECT_EQ(desk("E1").menapo, "EUR");
    user.click("Vrátit období o měsíc").tick("Valutová", false).click("konec");
    EXPECT_EQ(std::tuple(desk("E1").menapo, desk("E1").obdjp), std::tuple("Kč", Period(201203)));

    openCard("P1").click("Vrátit období o měsíc").click("Vrátit období o měsíc").click("konec");
    // P1 started at 2012/05 and was stepped back twice on the same card, yet stands at 2012/04:
    // the second click has no effect.
    EXPECT_THAT(grid.column("Akt.obd."), ElementsAre("2012/03", "2012/04"));
    EXPECT_THAT(user.click("opis").printed(), HasText("21100 | Kč | 2012/04 | 34310 | 34320 | 60200 | 39510"));
    books.pokl.remove(desk("E1"));
    user.click("konec").finish();
    // Once E1 is deleted, P1 is the only desk left, and closing the list brings the company's
    // period to that of P1.
    EXPECT_EQ(books.dod.row().dobdp, Period(201204));
}

TEST_F(Desks, TheCardOfADeskDeletedMeanwhileOpensNeitherItNorAnother)
{
    const Pokl deleted = desk("E1");
    run("ppokl");
    grid.select("PO", "E1");
    test::Workstation other(*this);
    // Deleted after the row was selected, so the list still offers it. Opening it must not fall
    // through to the card of P1, the neighbouring row.
    other.books.pokl.remove(deleted);
    user.click("oprava").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_EQ(grid.column("PO"), QStringList{"P1"});
    user.click("konec").finish();
    other.books.pokl.recall(deleted.recno);
}

TEST_F(Desks, ADeskStepsBackWithinAYearFromJulyToJuneButNotBeforeItsJuly)
{
    configure([](Dod& company) {
        company.dobdjp = true;
        company.dobdu1 = Period(201207);
        company.dobdu2 = Period(201306);
    });
    // January steps back over the turn of the calendar year to December, as both lie in the same
    // fiscal year. July is its first month and stays where it is.
    for (const auto& [period, after] : {std::pair(201301, 201212), std::pair(201207, 201207)}) {
        books.pokl.edit(desk(), [period](Pokl& row) { row.obdjp = Period(period); });
        openCard("P1").click("Vrátit období o měsíc").click("konec");
        EXPECT_EQ(desk().obdjp, Period(after)) << period;
        user.click("konec").finish();
    }
}

TEST_F(Desks, CardRefusesAnAccountTheChartLacksWhenItsPickerIsCancelled)
{
    // An unknown account opens the picker; Escape closes it without a choice, and the number is
    // refused by name.
    const auto refused = [&](const QString& box) -> test::User& {
        return user.fill(box, "99999").press(Qt::Key_Escape).ok("Chybné číslo účtu: 99999.");
    };
    openCard("P1");
    refused("Účet");
    EXPECT_EQ(desk().uctpo, 21100);
    user.enter("50100");
    refused("Protiúčet").press(Qt::Key_Escape);
    // The valid account typed after the first refusal is stored, while the refused counter account
    // leaves the old 60200 in place.
    EXPECT_EQ(std::pair(desk().uctpo, desk().prepop), std::pair(50100, 60200));
    user.click("konec").finish();
}

} // namespace

} // namespace obrix::cash

/*
 * Checks the cash book's selection, printed forms, export and posting check against one small set
 * of documents. The fixture stores a posted tax receipt, a split expense, a euro receipt and an
 * April expense, and every expected total follows from those amounts. The first test calls the
 * selection rule directly, while the others work through the commands' dialogs, where ticked
 * conditions stay in force until the dialog is closed.
 */
#include "cash/rules/book_conditions.h"
#include "cash/tests/book_fixture.h"
#include "support/books/sample_year.h"

namespace obrix::cash {

namespace {

struct CashPrints : StoredDocuments {
    // The split lines cover 300 + 150 of the header's 500, so 50 stays on the header itself. It
    // carries partner 1 and "Karel" as the 300 line does, which is why both add up to 350 below.
    // Changing any amount here shifts totals in several tests.
    CashPrints()
    {
        books.afm.append({.fcis = 1, .fna1 = "Jan Novák"});
        books.afm.append({.fcis = 2, .fna1 = "Papírnictví"});
        books.afm.edit(*books.afm.find(Afm::Fcis == 1), [](Afm& partner) { partner.ffyz = true; });
        addTaxReceipt();
        const Pokladna header = addHeader(-500, {.cfmpo = 1, .nazpo = "Vyúčtování", .naz2po = "Karel"});
        add(250, {.oznpo = "E1", .nazpo = "Valuty", .caspopm = 10, .kurspo = 25});
        add(-40, {.obdpo = Period(201204), .cfmpo = 2, .nazpo = "Tužky", .naz2po = "\"měkké\"", .cispo = 77});
        split(header, {{.caspov = 300, .cfmpo = 1, .nazpo = "Cestovné", .naz2po = "Karel", .ucet = 50100},
                       {.caspov = 150, .cfmpo = 2, .nazpo = "Papír"}});
    }

    QString print(const QString& variant) { return user.choose("Tvar sestavy", variant).click("tisk").printed(); }
};

// Each case gives the conditions, the label they produce and the texts of the rows found, in
// order: desk E1 comes before P1. An empty desk or blank text sets no condition. An upper bound
// that is missing or below the lower one leaves a single value, so April to March reads as
// 2012/04. The amount is labelled ČÁSTKA with both directions ticked but VÝDEJ with expenses
// alone, and text is matched trimmed and without regard to case.
TEST_F(CashPrints, SelectsByEachCondition)
{
    const Period march(201203), april(201204);
    const std::tuple<BookConditions, const char*, const char*> cases[] = {
        {{.byDesk = true, .byText = true, .text = " "}, "", "Valuty Záloha Vyúčtování Cestovné Papír Tužky"},
        {{.periods = {true, april, march}}, "OBDOBĺ=2012/04", "Tužky"},
        {{.rows = {true, 1, 1}, .byDesk = true, .desk = "E1"}, "POKL=E1 & ŘÁDEK=1", "Valuty"},
        {{.amounts = {true, 200, 300}, .byDirection = true, .receipts = true, .expenses = true},
         "200,00<=ČÁSTKA<=300,00",
         "Valuty Cestovné"},
        {{.amounts = {true, 200, 300}, .byDirection = true, .expenses = true}, "200,00<=VÝDEJ<=300,00", "Cestovné"},
        {{.byDirection = true, .receipts = true}, "PŘÍJMY", "Valuty Záloha"},
        {{.partners = {true, 2, 9}, .dates = {true, QDate(2012, 3, 1), {}}}, "DATUM=01.03.2012 & 2<=PART<=9", "Papír"},
        {{.bySymbol = true, .byText = true, .text = " \"MĚK", .symbol = 77}, "VARS=77 & TEXT-\"MĚK", "Tužky"}};
    for (const auto& [conditions, napis, texts] : cases) {
        const auto selected = selectDocuments(books, conditions);
        QStringList found;
        for (const Pokladna& row : selected.rows)
            found.push_back(row.nazpo);
        EXPECT_EQ(selected.napis, napis);
        EXPECT_EQ(found.join(' '), texts) << napis;
    }
}

// The header's 500 and its lines must not both enter a total. Desk P1 spends 500 + 40 = 540, not
// 990, and closes at 1 000 + 1 200 - 540 = 1 660.
TEST_F(CashPrints, CountASplitDocumentOnce)
{
    run("t0pokl");
    EXPECT_THAT(print("V Kč"), AllOf(HasText("Počáteční stav | 1 000,00"), HasText("Papír | -150,00\n"),
                                     HasText("Celkem za pokladnu P1 | 1 200,00 | 540,00 | 1 660,00")));
    EXPECT_THAT(print("V cizích"), HasText("Valuty | 25,000 | 10,00 | 10,00 | 250,00 | 250,00"));
    // Partner 1 gets the 300 line and the 50 left on the header, partner 2 gets 150 + 40 = 190.
    // Receipts of 1 450 include the 250 of the euro desk.
    EXPECT_THAT(print("Součty podle partnerů"),
                AllOf(HasText("1 | Jan Novák | 350,00"), HasText("Papírnictví | 190,00"),
                      HasText("Celkem | 1 450,00 | 540,00")));
    EXPECT_THAT(print("Součty podle řidičů"), HasText("Karel | 350,00"));
    EXPECT_THAT(print("Zaúčtování"), AllOf(HasText("Záloha | 1 200,00 | 200,00 | 60200 | 1 000,00"),
                                           HasText("Karel | -300,00 | 50100 | 300,00"), HasText("Papír | -150,00\n"),
                                           HasText("Celkem za pokladnu P1 | 1 200,00 | 540,00")));

    // Partner 2 leaves the header out, so its line now stands as an expense of its own, 150
    // instead of -150, and the total is 150 + 40 = 190.
    user.tick("Partner").fill("Partner: od", "2");
    EXPECT_THAT(print("V Kč"), AllOf(HasText("PART=2"), HasText("Papír | 150,00"), HasText("190,00")));
    user.click("konec").finish();

    // Only partner 1 has `ffyz` set, so the line of partner 2 must be missing even though it
    // belongs to the same split document.
    EXPECT_THAT(
        run("t0fyzic").click("tisk").printed(),
        AllOf(HasText("01.01.2012 - 15.03.2012"), HasText("Celkem za Jan Novák | 350,00"), Not(HasText("Papír"))));
    user.click("konec").finish();
}

// Symbol 5 matches no document and must leave no file behind; symbol 77 matches one, which gives a
// heading row and one data row.
TEST_F(CashPrints, ExportsOnlyWhenSomethingIsSelected)
{
    const QString file = station.path("kniha.xls");
    run("t0pokl").tick("Var.s.").fill("Variabilní symbol", "5");
    user.click("export").pick(file).ok("Žádný doklad neodpovídá Vaší podmínce.");
    EXPECT_FALSE(QFile::exists(file));
    // The desk's account goes out with its leading zero, as the lists show it.
    books.pokladna.where(Pokladna::Cispo == 77).edit([](Pokladna& document) { document.anupo = 1100; });
    user.fill("Variabilní symbol", "77").click("export").pick(file).ok("Uloženo do souboru").click("konec").finish();
    const QStringList read = test::rowsOfWorkbook(file);
    ASSERT_EQ(read.size(), 2);
    // The column is found by its heading, so the check does not depend on the column order.
    EXPECT_EQ(read[1].split('|').value(read[0].split('|').indexOf("ANUPO")), "01100");

    books.pokladna.all().remove();
    run("t0pokl").ok("Není zadána žádná položka").finish();
}

// The first run must find nothing, so that the differences in the second come from the two edits
// alone: a journal line lowered from 1 200 to 1 100, and a line on the cash account that no cash
// document stands behind.
TEST_F(CashPrints, PostingCheckListsWhatTheJournalLacks)
{
    const auto check = [&] { return run("kontrp").yes("Provést kontrolu zaúčtování pokladen ?").printed(); };
    EXPECT_THAT(check(), HasText("Nebyly nalezeny žádné rozdíly."));

    books.hlaknif.where(Hlaknif::Ucet == 21100 && Hlaknif::Md == 1200).edit([](Hlaknif& line) { line.md = 1100; });
    Hlaknif stray{.ucet = 21100, .md = 33};
    stray.dtyp = "BV";
    stray.ddruh = "B1";
    books.hlaknif.append(stray);
    EXPECT_THAT(check(), AllOf(HasText("P1 | PP | 1 | 21100 | 1 200,00 | 0,00 | 1 100,00"), HasText("B1 | BV"),
                               Not(HasText("PV"))));
}

} // namespace

} // namespace obrix::cash

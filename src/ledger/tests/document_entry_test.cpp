/*
 * Plays a user at the keyboard of the document entry form and compares the grid, the messages and
 * the stored tables with what is expected. Typed lines rest in work tables; the first save checks
 * them and leads to the header page, the second stores header and journal lines and empties the
 * work tables. Tests reach that path through type and store, or begin with lines put in by
 * leaveWaiting.
 */
#include "ledger/forms/entry_form.h"
#include "ledger/rules/draft_check.h"
#include "ledger/tests/document_fixture.h"
#include "support/core/printers.h"

namespace obrix::ledger {
namespace {

using test::HasText;
using testing::ElementsAre;

struct DocumentEntry : DocumentTest {
    /// By keys alone. A line is "account, MD, DAL, text", and Enter alone takes what is offered.
    test::User& type(const QString& command, const QString& keys)
    {
        return user.run(addCommands, command).type(keys).press(save);
    }

    // The save inside type ends the lines and opens the header page. Enter passes its first field,
    // then month "02" makes the period 201202, and the second save stores.
    void store(const QString& text, const QString& month, const QString& keys)
    {
        type("poriz(1)", keys).type("\n").enter("2012" + month).enter(text).press(save).no("vytisknout").finish();
    }

    // The WorkTables object is a temporary that ends with the statement, so it is gone before a
    // test opens the form, while the lines stay in the books.
    void leaveWaiting(const std::vector<Doklad1>& lines) { WorkTables(books, EntryMode::ByHand).fill(lines); }
};

TEST_F(DocumentEntry, DocumentsAreTypedSortedDeletedAndMoved)
{
    store("A", "02", "518001000\n\nnájem\n325000\n\n\n");
    store("B", "01", "50100300\n\n\n50100200\n\n\n112000\n\n\n");
    store("C", "01", "52100700\n\n\n331000\n\n\n");
    type("poriz(3)", "211005000\n\n\n411000\n\n\n").press(save).finish();
    // The opening balance is stored last but heads the list with number 0. It uses up no number:
    // three documents from 1 leave 4 as the next.
    EXPECT_THAT(documents(), ElementsAre("P 0", "A 1", "B 2", "C 3"));
    EXPECT_EQ(books.dod.row().dcdok, 4);
    const Idoklady b = books.idoklady.find(Idoklady::Pozn == "B").value();
    EXPECT_EQ(std::tuple(b.poc, b.obrat, b.obdobi, b.uctoval), std::tuple(3, 500, Period(201201), "Správce"));
    EXPECT_EQ(books.kniha.where(Kniha::Pozn == "nájem" && Kniha::Dat == station.datum).count(), 2);

    // Sorting puts period 201201 before 201202 and numbers anew, so B and C become 1 and 2, and A,
    // typed first, becomes 3.
    openCorrections().click("S").yes("setřídit").yes("Očíslovat znovu").ok("byl setříděn.");
    EXPECT_THAT(documents(), ElementsAre("P 0", "B 1", "C 2", "A 3"));
    grid.select("Popis dokladu", "B").shot("book").click("X").yes("vymazat doklad číslo 1\nB ?").ok("byl vymazán");
    EXPECT_THAT(documents(), ElementsAre("P 0", "C 1", "A 2"));
    EXPECT_EQ(books.dod.row().dcdok, 3);
    // A move exchanges the two numbers even though C belongs to the earlier period. The selection
    // follows A, so the second press meets the opening balance above it and is refused.
    grid.select("Popis dokladu", "A").click("/\\").yes("Přesunout nahoru doklad číslo 2").ok("byl přesunut.");
    EXPECT_THAT(documents(), ElementsAre("P 0", "A 1", "C 2"));
    EXPECT_EQ(grid.current("Popis dokladu"), "A");
    user.click("/\\").ok("nelze přesunout").click("konec").finish();

    std::vector<int> accounts;
    books.kniha.all().forEach([&](const Kniha& line) { accounts.push_back(line.ucet); });
    EXPECT_THAT(accounts, ElementsAre(21100, 41100, 51800, 32500, 52100, 33100));
    EXPECT_EQ(books.kniha.all().sum(Kniha::Md), 6700);
    EXPECT_EQ(user.run(addCommands, "poriz(1)").value("Číslo"), "3");
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentEntry, AnUnfinishedDocumentWaitsAndIsPrinted)
{
    books.drudokl.all().remove();
    type("poriz(1)", "518001000\n\nnájem\n325000\n400\n\n").ok("Rozdíl v součtu MÁ DÁTI a DAL");
    EXPECT_EQ(user.value("Druh dokladu"), "OD - Ostatní doklady");
    EXPECT_EQ(user.value("ROZDÍL"), "600,00");
    {
        // The open form holds the work tables for typed entry, so a second workstation cannot get
        // them. The block ends that workstation before the test goes on.
        test::Workstation other(*this);
        EXPECT_THROW(WorkTables(other.books, EntryMode::ByHand), Refusal);
    }
    EXPECT_THAT(user.click("opis").printed(), HasText("Rozdíl | 600,00"));
    user.press(Qt::Key_Escape).finish();

    // The lines survived Escape. Down and F5 open a new line above the 400, and its DAL is offered
    // as the missing 600, which makes 1000 for account 32500.
    user.run(addCommands, "poriz(1)").press(Qt::Key_Down).press(Qt::Key_F5).type("325000\n\n\n");
    EXPECT_THAT(grid.column("Dal"), ElementsAre("", "600,00", "400,00", ""));
    user.click("kontrola").ok("zcela vpořádku").shot("entry");
    EXPECT_THAT(user.click("opis").printed(), HasText("400,00 | nájem"));
    EXPECT_THAT(user.click("součty").printed(), HasText("32500 | Ostatní závazky | 1 000,00"));
    // Escape on the header page stores nothing and leaves the lines waiting, so the next run can
    // save without typing them.
    user.press(save).press(Qt::Key_Escape).ok("Doklad nebyl uložen !").finish();

    user.run(addCommands, "poriz(1)").press(save).fill("Specifikace dokladu", "Nájem skladu").press(save);
    EXPECT_THAT(user.yes("vytisknout").printed(), HasText("Nájem skladu"));
    user.finish();
    type("poriz(1)", "").ok("neobsahuje žádné položky").finish();
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentEntry, ARefusedStoreChangesNothingAndKeepsTheInput)
{
    type("poriz(1)", "51800100\n\n\n325000\n\n\n").fill("Specifikace dokladu", "A");
    user.fill("Osoba odp. za účetní případ", "Účetní");
    test::Workstation other(*this);
    // Storing needs the company record. While another workstation has it locked, the save fails as
    // a whole: no header, no journal line, and the entered 100 still waiting.
    Lock theirs = other.books.dod.lockRecord(other.books.dod.row().recno);
    user.press(save).ok("");
    EXPECT_FALSE(books.idoklady.all().exists() || books.kniha.all().exists());
    EXPECT_EQ(books.doklad1.all().sum(Doklad1::Md), 100);
    theirs.release();
    // The number is taken at the moment of storing. This document gets 1, so the form that was
    // open all the time stores A as 2.
    addDocument("meanwhile", 3, 5);
    user.press(save).no("vytisknout").finish();
    EXPECT_THAT(documents(), ElementsAre("m 1", "A 2"));
    EXPECT_EQ(books.idoklady.all().last()->odpoved, 2);
}

TEST_F(DocumentEntry, TheNextNumberIsNeverOneThatTheSeriesHas)
{
    books.drudokl.append({.druh = "MZ"});
    // In the common series the next number for MZ counts the documents of OD too: 9 gives 10, and
    // 99999 is passed over. dcdok wins where it is higher, as 15 against 10.
    for (const int number : {9, 99999, 3})
        books.idoklady.append({.druh = "OD", .doklad = number});
    EXPECT_EQ(nasl_idoklad(books, "MZ"), 10);
    configure([](Dod& company) { company.dcdok = 15; });
    EXPECT_EQ(nasl_idoklad(books, "MZ"), 15);

    // Now each kind has its own series. OD continues after its 9, while MZ has no document yet and
    // starts at 1; storing moves cislo, and dcdok keeps its 15.
    configure([](Dod& company) { company.dcdokj = true; });
    EXPECT_EQ(nasl_idoklad(books, "OD"), 10);
    EXPECT_EQ(addDocument("A", 1, 5, "MZ").doklad, 1);
    EXPECT_EQ(books.drudokl.find(Drudokl::Druh == "MZ")->cislo, 2);
    EXPECT_EQ(books.dod.row().dcdok, 15);

    masterdata::setNextDocumentNumber(books, "MZ", closingDocument);
    EXPECT_THROW(addDocument("B", 1, 5, "MZ"), Refusal);
}

TEST_F(DocumentEntry, LinesAreCheckedAndMarked)
{
    configure([](Dod& company) { company.dstr = company.dvstr = company.dzak = company.dvzak = true; });
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
    books.str.append({.scis = 100});
    books.uzakaz.append({.zcis = "Z", .zuzav = true});
    books.anucty.append({.aucet = 99900});
    // The account is checked before the centre and the centre before the order, and the first
    // fault is reported. A centre that is given must exist even where the account asks for none,
    // as with 99900. An unknown account passes on a line with no amount.
    const std::pair<Doklad1, QString> cases[] = {
        {{.md = 1}, "Chybný účet !"},
        {{.ucet = 51800, .md = 1}, "Chybí středisko !"},
        {{.ucet = 51800, .str = 7, .md = 1}, "Chybné středisko !"},
        {{.ucet = 51800, .str = 100, .md = 1}, "Chybí zakázka !"},
        {{.ucet = 51800, .str = 100, .zak = "Y", .md = 1}, "Chybná zakázka !"},
        {{.ucet = 51800, .str = 100, .zak = "Z", .md = 1}, ""},
        {{.ucet = 99900, .str = 7, .md = 1}, "Chybné středisko !"},
        {{.ucet = 7}, ""},
    };
    for (const auto& [line, message] : cases)
        EXPECT_EQ(faultOf(books, line, false).value_or(posting::AllocationFault{}).message, message);

    WorkTables work(books, EntryMode::ByHand);
    // Lines balance within their text: "a" has 5 against 5, "b" has 9 against nothing. The check
    // also clears the old mark on the first line, so record 3 alone is marked.
    work.fill({{.ucet = 21100, .md = 5, .pozn = "a", .chyba = true},
               {.ucet = 22100, .dal = 5, .pozn = "a"},
               {.ucet = 21100, .md = 9, .pozn = "b"}});
    EXPECT_FALSE(kontrdok(books, work));
    EXPECT_THAT(work.lines.where(Doklad1::Chyba).recordNumbers(), ElementsAre(3));
}

TEST_F(DocumentEntry, AnOffBalanceKindTakesOneSideButNoRealAccount)
{
    books.drudokl.append({.druh = "PR", .nazev = "Podrozvaha", .podrozv = true});
    // With an off-balance kind the 5 may stand on one side alone, but 51800 is refused. The cursor
    // goes to that line, and F8 deletes it.
    leaveWaiting({{.ucet = 70100, .md = 5}, {.ucet = 51800, .md = 9}});
    user.run(addCommands, "poriz(1)").choose("Druh dokladu", "PR");
    EXPECT_TRUE(user.sees("podrozvaha"));
    EXPECT_EQ(books.dod.row().druhd1, "PR");
    user.press(save).ok("Chybný účet !");
    EXPECT_EQ(grid.currentRow(), 1);
    user.press(Qt::Key_F8).press(save);
    EXPECT_THAT(user.entries("Druh dokladu"), ElementsAre("PR - Podrozvaha"));
    user.press(save).no("vytisknout").finish();
    EXPECT_EQ(books.kniha.all().count(), 1);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentEntry, ATemplateBringsThePairingMarkButNotTheFlag)
{
    addDocument("A", 1, 100);
    books.kniha.all().edit([](Kniha& line) {
        line.sparzn = "77";
        line.sparid = true;
    });
    leaveWaiting({{.ucet = 21100, .md = 1}});
    user.run(addCommands, "poriz(1)").click("vymazat").yes("Smazat všechny").yes("OPRAVDU");
    EXPECT_THAT(grid.column("Účet"), ElementsAre(""));
    // Walks the focus back to the template field. The limit of 12 presses keeps the loop from
    // running forever if the field is not reached.
    for (int presses = 0; presses < 12 && !user.isAt("vzor"); ++presses)
        user.press(Qt::SHIFT | Qt::Key_Backtab);
    user.type("\n\n");
    EXPECT_EQ(grid.currentRow(), 1);
    user.press(save).press(save).no("vytisknout").finish();
    EXPECT_EQ(books.kniha.where(Kniha::Doklad == 2 && Kniha::Sparzn == "77" && !Kniha::Sparid).count(), 2);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentEntry, VatRecordsAreStoredAndCorrected)
{
    leaveWaiting({{.ucet = 51800, .md = 100}, {.ucet = 32500, .dal = 100}, {}});
    user.run(addCommands, "poriz(1)");
    grid.click(2, "DPH");
    EXPECT_EQ(grid.cell(2, "DPH"), "NE");
    // Escape leaves row 1 without a VAT record; Up and Space then open the one of row 0. F9 below
    // opens the record of the whole document.
    grid.click(1, "DPH").press(Qt::Key_Escape).press(Qt::Key_Up).press(Qt::Key_Space);
    user.fill("Základ 2", "100").click("uložit");
    EXPECT_THAT(grid.column("DPH"), ElementsAre("ANO", "NE", "NE"));
    user.press(Qt::Key_F9).fill("Základ 1", "50").click("uložit");
    EXPECT_EQ(user.value("DPH dokladu"), "ANO");
    user.press(save).press(save).no("vytisknout").finish();

    const Idoklady header = books.idoklady.row();
    const DaneId ofLine = books.dane_id.find(DaneId::Id == books.kniha.row().id_d).value();
    EXPECT_EQ(header.poc_dph, 2);
    EXPECT_EQ(std::tuple(ofLine.id_idokl, ofLine.hlavicka, ofLine.dandd2, ofLine.duzp),
              std::tuple(header.id, false, 20, station.datum));
    EXPECT_EQ(books.dane_id.find(DaneId::Hlavicka)->casdd1, 50);
    EXPECT_FALSE(books.doklad1_d.all().exists());

    user.run(addCommands, "prehled").click("oprava").yes("náležitosti plnění DPH");
    EXPECT_FALSE(user.isEnabled("vlož"));
    // The line's record is changed in place, so its id remains the one that the journal line holds
    // in id_d.
    user.press(Qt::Key_Space).fill("Základ 2", "80").click("uložit").shot("vat");
    user.press(Qt::Key_F9).click("smazat").yes("Vymazat plnění").press(save).ok("Doklad byl opraven.");
    EXPECT_EQ(grid.current("DPH"), "1");
    const std::vector<DaneId> left = books.dane_id.rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(std::tuple(left[0].id, left[0].casdd2, left[0].hlavicka), std::tuple(books.kniha.row().id_d, 80, false));
}

TEST_F(DocumentEntry, ImportedLinesKeepTheirDates)
{
    WorkTables(books, EntryMode::Imported)
        .fill({{.dat = QDate(2012, 1, 9), .ucet = 51800, .md = 5}, {.ucet = 32500, .dal = 5}});
    user.start([&] { enterDocument(books, EntryMode::Imported); }).press(save).press(save).no("vytisknout").finish();
    EXPECT_EQ(books.kniha.row().dat, QDate(2012, 1, 9));
}

TEST_F(DocumentEntry, ASecondOpeningBalanceJoinsTheFirst)
{
    addDocument("A", 1, 100);
    // Set back so that the 201201 found at the end must come from storing the opening balance.
    configure([](Dod& company) { company.dobdu = Period(201112); });
    type("poriz(3)", "21100500\n\n\n411000\n\n\n").press(save).finish();
    const QString id = books.idoklady.row().id;

    type("poriz(3)", "22100300\n\n\n411000\n\n\n").click("konec").ok("rozvaha nebyla uložena").finish();
    EXPECT_THAT(user.run(addCommands, "poriz(3)").click("opis").printed(), HasText("300,00"));
    user.press(save).press(save).finish();
    // The second balance is added to the stored header, whose id stays: 500 + 300 = 800, and 2 + 2
    // lines. Its period has month 0, ahead of January.
    const Idoklady header = books.idoklady.row();
    EXPECT_EQ(std::tuple(header.id, header.obrat, header.poc, header.obdobi), std::tuple(id, 800, 4, Period(201200)));
    EXPECT_EQ(books.kniha.where(Kniha::Zust && Kniha::Pozn == "Počáteční stav - zadaný").count(), 4);
    EXPECT_EQ(books.dod.row().dobdu, Period(201201));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::ledger

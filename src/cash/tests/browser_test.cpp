/*
 * Drives the cash book window and compares what it shows with the rows, desk balances and journal
 * it leaves in the books. One fixture covers listing, copying, printing and issuing documents; the
 * other covers the repair of a stored document, through the form or by calling repairDocument with
 * the row as shown, the row wanted and the posting locks. A test lays down its documents first,
 * then opens the window and addresses rows by their place in the list. A second Workstation on the
 * same books plays another user who changes or locks records meanwhile.
 */
#include "cash/rules/book_order.h"
#include "cash/rules/desk_balances.h"
#include "cash/rules/document_repair.h"
#include "cash/rules/exchange_files.h"
#include "cash/tests/book_fixture.h"

#include <QTemporaryDir>

namespace obrix::cash {

namespace {

struct CashBrowser : StoredDocuments {
    // Stops right after the question whether to copy is confirmed. What follows (a further
    // question, a message or the printed text) depends on the row and on station.cftpd, so the
    // caller chains it.
    test::User& copy(int row)
    {
        grid.click(row);
        return user.click("doklad").yes("Opsat aktuální pokladní doklad ?");
    }
};

// The expected order is the February document, then the header with its lines right below it, then
// the tax receipt, and last the line without a header. The list opens on row 1, the first document
// of the open period, not on the February row above it.
TEST_F(CashBrowser, ListsLinesUnderTheirHeaderAndOpensInTheOpenPeriod)
{
    configure([](Dod& company) { company.pd_roz = true; });
    add(5, {.obdpo = Period(201202), .nazpo = "Únor"});
    const Pokladna header = addHeader(100, {.nazpo = "Rozpis"});
    // Stored between the header and its lines, so the order of entry alone would put the receipt
    // above the lines.
    addTaxReceipt();
    split(header, {{.caspop = 60, .nazpo = "První"}, {.caspop = 40, .nazpo = "Druhý"}});
    // A line whose idh names no stored header must still be listed, at the end. Copying it further
    // down, as row 5, can only report that the header was not found.
    books.pokladna.append({.id = "X", .idh = "gone", .dpor = 1, .nazpo = "Sirotek"});

    run("hledpo");
    EXPECT_THAT(grid.column("Popis platby"), ElementsAre("Únor", "Rozpis", "První", "Druhý", "Záloha", "Sirotek"));
    EXPECT_EQ(grid.heads().size(), 19);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(grid.background(0, "K zaúčtování").isValid());
    EXPECT_FALSE(grid.background(4, "K zaúčtování").isValid());
    // The current row is the header. Its accounts belong to its lines, so the button answers with
    // a message instead of opening an account list.
    user.click("konta").ok("Doklad je rozepsán na jednotlivé položky !");
    user.press(Qt::Key_Return);
    EXPECT_TRUE(user.sees("Rozpis"));
    // Paging inside the card moves the list with it: the card was opened from row 1, and after one
    // page down the list is left on row 2.
    user.press(Qt::Key_PageDown).press(Qt::Key_Escape);
    EXPECT_EQ(grid.currentRow(), 2);
    copy(5).ok("Nenašel jsem hlavičku rozepsaného dokladu.").click("konec").finish();
}

TEST_F(CashBrowser, KeepsMoreThanAHundredLinesTogether)
{
    const Pokladna header = addHeader(120), next = add(1);
    split(header, std::vector(120, Doklpr{.caspop = 1}));
    const auto rows = inBookOrder(books, books.pokladna.rows());
    EXPECT_EQ(rows[120].dpor, 120);
    EXPECT_EQ(rows.back().id, next.id);
}

// The only document lies in February, before the open period, so the list opens without a current
// row. The same buttons are pressed in that state and again on a row whose record is gone, and
// must leave no dialog in the way of closing the window.
TEST_F(CashBrowser, DoesNothingWithoutARowOrWithADeletedOne)
{
    const Pokladna old = add(5, {.obdpo = Period(201202)});
    const auto pressAll = [&] { user.click("info").click("doklad").click("konta").click("oprava").click("tisk DD"); };
    run("hledpo");
    EXPECT_EQ(grid.currentRow(), -1);
    pressAll();
    grid.click(0);
    // Removed in the books and not through the window, so the list still stands on a row that can
    // no longer be read.
    books.pokladna.remove(old);
    pressAll();
    user.click("konec").finish();
}

TEST_F(CashBrowser, ChangesTheTypeLetter)
{
    const Pokladna plain = add(1), numbered = add(2, {.typpo = "D", .cddpo = 7}), held = add(3);
    const Pokladna header = add(4, {.hlav = true});
    test::Workstation second(*this);
    // Held until the end of the test, so the letter typed into row 2 can never be written.
    const Lock lock = second.books.pokladna.lockRecord(held.recno);

    run("hledpo");
    // x is not one of the type letters, so the stored U must survive it.
    grid.click(0, "Typ").type("x");
    EXPECT_EQ(stored(plain).typpo, "U");
    // The same key has three outcomes: row 0 turns from U to F, row 1 stays D because it is a tax
    // document with a number, and row 2 stays U because the other station holds its record.
    for (const int row : {0, 1, 2})
        grid.click(row, "Typ").type("f");
    grid.click(3, "Typ");
    grid.click(0);
    // The list and the records are checked against the same four letters, so a change that was
    // refused may not linger on the screen either. The header keeps its R after its type cell was
    // clicked and left.
    EXPECT_THAT(grid.column("Typ"), ElementsAre("F", "D", "U", "R"));
    EXPECT_EQ(stored(plain).typpo + stored(numbered).typpo + stored(held).typpo + stored(header).typpo, "FDUR");
    grid.doubleClick(0, "Typ");
    EXPECT_FALSE(user.has("tisk DD")) << "the card is in front";
    user.press(Qt::Key_Escape).click("konec").finish();
}

TEST_F(CashBrowser, PrintsWhatPassesTheFilter)
{
    add(200, {.nazpo = "Tržba"});
    // The filter finds this row by its naz2po, while the column and the print identify it by its
    // nazpo.
    add(-50, {.nazpo = "Pošta", .naz2po = "známky"});
    // Prints the current selection anew at each call, so the same steps run once under the filter
    // and once after it is lifted.
    const auto print = [&] { return user.click("tisk").yes("Opsat aktuální výběr").printed(); };

    run("hledpo").click("filtr").choose("Pole 1", "Popis").choose("Operátor 1", "obsahuje").fill("Hodnota 1", "známky");
    user.click("O K");
    EXPECT_THAT(grid.column("Popis platby"), ElementsAre("Pošta"));
    EXPECT_THAT(print(), AllOf(HasText("Pošta"), Not(HasText("Tržba"))));
    user.click("Zrušit filtr");
    EXPECT_THAT(print(), AllOf(HasText("Pošta"), HasText("Tržba")));
    user.click("konec").finish();
}

// Row 0 is a plain expense, and both buttons must turn it away with their own message. Row 1 is
// the tax receipt, which is corrected first and then issued under a number.
TEST_F(CashBrowser, CorrectsAndIssuesOnlyTaxDocuments)
{
    add(-10);
    const Pokladna receipt = addTaxReceipt();

    run("hledpo")
        .click("oprava")
        .ok("Toto není daňový doklad !")
        .click("tisk DD")
        .ok("Toto není příjmový daňový doklad!");
    grid.click(1);
    user.click("oprava").fill("Číslo daňového dokladu", "77").click("ano").yes("Přejete si opravit i zaúčtování ?");
    // Agreeing to correct the posting too opens the accounts in a second grid above the list,
    // hence the index 1.
    EXPECT_THAT(test::GridUser(user, 1).column("Účet"), testing::Contains("60200"));
    user.press(Qt::Key_Escape);
    EXPECT_EQ(grid.current("Var.symbol"), "77");
    user.click("tisk DD");
    // The open dialog holds nothing: another station goes on writing the settings and takes the number offered.
    test::Workstation second(*this);
    // dcddpl is the next number to give. Raised to 2 while the dialog is open, it makes the save
    // take 2 and leave 3, so no number is used twice.
    second.books.dodf.edit([](Dodf& settings) { settings.dcddpl = 2; });
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("pod číslem 2");
    EXPECT_EQ(grid.current("Číslo DD"), "2");
    user.click("konec").finish();
    EXPECT_EQ(stored(receipt).cddpo, 2);
    EXPECT_EQ(books.dodf.row().dcddpl, 3);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(CashBrowser, CopiesASplitDocumentFromAnyOfItsRows)
{
    // With 2 the copying asks whether to print the document with a copy; with 3, used in the later
    // tests, it asks whether to take neighbouring documents along.
    station.cftpd = 2;
    // Only the first line names an account, so the accounts in the print come to 300,00 although
    // the document is worth 500.
    split(addHeader(500), {{.caspop = 300, .nazpo = "Zboží", .ucet = 60200}, {.caspop = 200, .nazpo = "Později"}});
    addHeader(9);

    run("hledpo");
    // Row 2 is the second line, yet the whole document is printed. With a copy the print leaves
    // out the cash account 21100; the print without one, from the header, shows it.
    EXPECT_THAT(copy(2).yes("Opsat doklad s kopií ?").printed(),
                AllOf(HasText("Zboží | 300,00 | 60200 | 300,00"), HasText("Později"), Not(HasText("21100"))));
    EXPECT_THAT(copy(0).no("s kopií").printed(), HasText("Zboží | 300,00 | 21100 | 300,00\n60200 | 300,00"));
    // Row 3 is the header of 9 that was never split, so there are no lines to print.
    EXPECT_THAT(copy(3).yes("s kopií").printed(), HasText("Doklad není rozepsán"));
    user.click("konec").finish();
}

TEST_F(CashBrowser, CopiesARunWithoutItsNeighbours)
{
    station.cftpd = 3;
    // With cispo false the desk numbers receipts and expenses separately, so both directions have
    // a row 1. The start of a run alone cannot tell them apart; the direction and the desk must
    // count too.
    books.pokl.edit(desk(), [](Pokl& row) { row.cispo = false; });
    // Three runs that all start with row 1.
    add(100, {.typpo = "F", .cvupoh = 1, .nazpo = "Alfa"});
    add(250, {.typpo = "F", .cvupoh = 1, .nazpo = "Beta"});
    addPosted(-30, {.cvupoh = 1, .nazpo = "Nafta"});
    add(-12, {.cvupoh = 1, .nazpo = "Myčka"});
    add(-7, {.oznpo = "E1", .cvupoh = 1, .nazpo = "Cizí"});

    run("hledpo");
    // The receipts of the run are rows 1 and 2, and 350,00 is 100 + 250. The expenses start at row
    // 1 as well and must stay out.
    EXPECT_THAT(copy(0).yes("Opsat jako hromadný doklad ?").printed(),
                AllOf(HasText("1 - 2"), HasText("Beta"), HasText("350,00"), Not(HasText("Nafta"))));
    EXPECT_THAT(copy(0).no("hromadný").printed(), AllOf(HasText("Alfa"), Not(HasText("Beta"))));
    // Beta continues a run and does not begin it, so it is printed alone without the question
    // being asked.
    EXPECT_THAT(copy(1).printed(), HasText("Beta"));
    // 42,00 is 30 + 12. The 7 of the other desk has the same start and the same direction, and
    // only its desk keeps it out.
    EXPECT_THAT(
        copy(2).yes("Opsat jako souhrnný doklad ?").printed(),
        AllOf(HasText("Nafta | 50100 | 30,00"), HasText("Myčka | 12,00"), HasText("42,00"), Not(HasText("Cizí"))));
    user.click("konec").finish();
}

TEST_F(CashBrowser, CopiesTheCounterAccountOfASelfAssessedItem)
{
    station.cftpd = 3;
    // Tax owed on a purchase goes to an account of its own, and is not what the item was posted against.
    books.pokl.edit(desk(), [](Pokl& row) { row.ud2pop = 34321; });
    // The kind is looked up by its properties instead of by its code. The result is dereferenced
    // unchecked, so the list in the test's books must hold such a kind.
    const QString selfAssessed = books.dandok.find(Dandok::VypDph && Dandok::Smedd == "N")->drudd;
    // The amount paid equals the base of 100; the VAT of 21 comes on top, owed but not paid to the
    // supplier.
    addPosted(-100, {.typpo = "D", .cvupoh = 1, .nazpo = "Služba", .dddpo = selfAssessed, .caspo2 = 100, .danpo2 = 21});
    // Makes sure that the tax account really is in the journal. Without this line, its absence
    // from the print below would prove nothing.
    EXPECT_THAT(test::journalOf(books), testing::Contains("2012/03 34321 DAL 21,00"));

    run("hledpo");
    EXPECT_THAT(copy(0).yes("Opsat jako souhrnný doklad ?").printed(),
                AllOf(HasText("Služba | 50100 | 20 | 21,00 | 100,00"), Not(HasText("34321"))));
    user.click("konec").finish();
}

struct CashRepair : StoredDocuments {
    // Opens the window only when none is running, so several repairs in one test work on the same
    // list. The right click and its confirmation belong to the opening and come once per window.
    // The caller gets the open form and must save or leave it.
    test::User& repair(int row)
    {
        if (user.isDone())
            run("hledpo").rightClick("konec").yes("");
        grid.click(row);
        return user.click("O");
    }
};

// The desk begins at 1 000. A receipt raised from 1 000 to 1 200 gives the header behind it a
// balance before of 2 200, and its expense of 100 leaves the desk at 2 100.
TEST_F(CashRepair, RechainsTheLaterRowsOfTheDesk)
{
    books.pokl.edit(desk(), [](Pokl& row) { row.cispo = false; });
    add(1000);
    const Pokladna other = add(250, {.oznpo = "E1", .caspopm = 10}), header = addHeader(-100);
    split(header, {{.caspov = 100}});

    repair(0);
    // The desk numbers the two directions separately, so a receipt may not become an expense, and
    // the field for it is closed. A document in crowns has no rate to change.
    EXPECT_FALSE(user.isEnabled("Výdej v Kč"));
    EXPECT_FALSE(user.isEnabled("Kurs"));
    user.fill("Příjem v Kč", "1200");
    EXPECT_TRUE(user.isAt("Partner"));
    user.fill("K zaúčtování v Kč", "1200").click("uložit");
    EXPECT_EQ(grid.current("Příjem v Kč"), "1 200,00");
    EXPECT_EQ(stored(header).caspoz, 2200);
    // The row of the other desk stands between the two in the list, and a repair must not touch
    // any of its fields.
    EXPECT_EQ(stored(other), other);
    EXPECT_EQ(desk().zustpo, 2100);

    // The line falls from 100 to 70, so the header is left with −100 + 70 = −30 to post and opens
    // again. Its own amount is still 100, which is why the desk's balance does not move.
    repair(3).fill("Výdej v Kč", "70").fill("K zaúčtování v Kč", "-70").click("uložit");
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.current("K zaúčtování"), "-30,00");
    EXPECT_EQ(grid.cell(3, "Výdej v Kč"), "70,00") << "the line shows its repair too";
    EXPECT_FALSE(stored(header).zrupo);
    EXPECT_EQ(desk().zustpo, 2100);
    user.click("konec").finish();
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// The later rows only take their balance before; what they hold in the desk's currency stays theirs.
TEST_F(CashRepair, LeavesTheLaterRowsTheirCurrencyAndCarriesTheDesksOwn)
{
    // Leaves the whole new amount open, in crowns and in the currency alike. The row passed in
    // must be as it is stored, because repairDocument takes it for what the user was shown.
    const auto repaired = [&](const Pokladna& row, const Decimal& crowns, const Decimal& currency) {
        Pokladna changed = row;
        changed.caspop = changed.zbypo = crowns;
        changed.caspopm = changed.zbypom = currency;
        repairDocument(books, row, changed, posting::zamkni_hkf(books, "P"));
    };

    const Pokladna receipt = add(1000), expense = add(-300);
    repaired(receipt, 1200, 1200);
    const Pokladna later = stored(expense);
    // In a crown desk both balances run together: 1 000 + 1 200 gives 2 200 before the expense,
    // and its 300 leaves 1 900.
    EXPECT_EQ(std::tuple(later.caspoz, later.caspozm), std::tuple(Decimal(2200), Decimal(2200)));
    EXPECT_EQ(std::tuple(later.menapo, later.caspovm, later.zbypom),
              std::tuple(QString("Kč"), Decimal(300), Decimal(-300)));
    EXPECT_EQ(std::tuple(desk().zustpo, desk().zustmpo), std::tuple(Decimal(1900), Decimal(1900)));

    // A crown row that an earlier import left among the euros counts its crowns there, but does not turn the euro
    // balance into the crown one.
    const Pokladna euros = add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    const Pokladna stray = books.pokladna.edit(add(5, {.oznpo = "E1"}), [](Pokladna& row) {
        row.cizmpo = false;
        row.menapo = "Kč";
    });
    const Pokladna last = add(25, {.oznpo = "E1", .caspopm = 1, .kurspo = 25});
    repaired(euros, 500, 20);
    EXPECT_EQ(std::tuple(stored(stray).caspoz, stored(stray).caspozm), std::tuple(Decimal(500), Decimal(20)));
    // The stray row adds its 5 to both balances: 500 + 5 = 505 crowns and 20 + 5 = 25 in the
    // currency. The last row then brings the desk to 530 and 26.
    EXPECT_EQ(std::tuple(stored(last).caspoz, stored(last).caspozm), std::tuple(Decimal(505), Decimal(25)));
    EXPECT_EQ(std::tuple(desk("E1").zustpo, desk("E1").zustmpo), std::tuple(Decimal(530), Decimal(26)));
}

// The desk's recount from the opening of the year comes to the balance the repair left, in crowns and in euros.
TEST_F(CashRepair, LeavesACurrencyDeskAsItsRecountFindsIt)
{
    // One case changes the text and keeps the amount of 5, the other raises the amount to 7, so
    // both an untouched and a changed crown amount go through the recount.
    struct Case {
        const char* name;
        Decimal crowns;
        QString text;
    };
    for (const Case& repair : {Case{"text of a crown row", 5, "Oprava"}, Case{"crowns of a crown row", 7, ""}}) {
        SCOPED_TRACE(repair.name);
        // Empties the books and the desk's balances, since the second case would otherwise build
        // on the rows of the first.
        books.pokladna.all().remove();
        books.pokl.edit(desk("E1"), [](Pokl& row) { row.zustpo = row.zustmpo = 0; });
        add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
        // Entered while the desk was in crowns, with its crowns as its amounts in the currency.
        const Pokladna crowns = books.pokladna.edit(add(5, {.oznpo = "E1"}), [](Pokladna& row) {
            row.cizmpo = false;
            row.menapo = "Kč";
        });
        add(25, {.oznpo = "E1", .caspopm = 1, .kurspo = 25});

        Pokladna changed = crowns;
        // Only the crown fields are set. The desk must still move by them in its currency: the
        // other two rows give 275 and 11, so a crown row of 7 leads to 282 and 18.
        changed.caspop = changed.zbypo = repair.crowns;
        changed.naz2po = repair.text;
        repairDocument(books, crowns, changed, posting::zamkni_hkf(books, "P"));
        const Pokl repaired = desk("E1");
        EXPECT_EQ(std::tuple(repaired.zustpo, repaired.zustmpo), std::tuple(275 + repair.crowns, 11 + repair.crowns));
        EXPECT_EQ(stored(crowns).caspozm, 10);

        Pokl opening = repaired;
        opening.zustpo = opening.zustmpo = 0;
        // The desk started from 0, so setting an opening of 0 makes the recount add the same rows
        // up again. It must meet the balances that the repair carried forward.
        EXPECT_EQ(setOpeningBalance(books, repaired, opening, posting::zamkni_hkf(books, "P")), 0);
        EXPECT_EQ(std::tuple(desk("E1").zustpo, desk("E1").zustmpo), std::tuple(repaired.zustpo, repaired.zustmpo));
    }
}

// The lines now come to 70 + 40 = 110 against a header of 100, so 10,00 is left on the header with
// the opposite sign. It was filtered out during the repair and must show the new figure once the
// filter is lifted.
TEST_F(CashRepair, ShowsTheRecountedHeaderOutsideTheFilter)
{
    const Pokladna header = addHeader(-100, {.nazpo = "Nákup"});
    split(header, {{.caspov = 60, .nazpo = "Pošta"}, {.caspov = 40, .nazpo = "Papír"}});

    run("hledpo").rightClick("konec").yes("");
    user.click("filtr").choose("Pole 1", "Popis").choose("Operátor 1", "obsahuje").fill("Hodnota 1", "Pošta");
    user.click("O K");
    ASSERT_THAT(grid.column("Popis platby"), ElementsAre("Pošta"));
    repair(0).fill("Výdej v Kč", "70").fill("K zaúčtování v Kč", "-70").click("uložit");
    user.click("Zrušit filtr");
    EXPECT_EQ(grid.cell(0, "K zaúčtování"), "10,00");
    user.click("konec").finish();
}

TEST_F(CashRepair, RelabelsTheJournalAndDropsTheVatOfAnotherType)
{
    configure([](Dod& company) { company.dpoznpo = true; });
    const Pokladna receipt = addTaxReceipt();
    const QStringList journal = test::journalOf(books);

    // Leaving the form with konec must throw the typed text away, so the stored row is compared as
    // a whole.
    repair(0).fill("Popis", "Zahozeno").click("konec");
    EXPECT_EQ(stored(receipt), receipt);
    // The new date falls in April, but the row keeps the period it was entered in. Turning the tax
    // document into an invoice payment empties its VAT split.
    repair(0).fill("Popis", "Nový").fill("Dne", "02.04.2012").choose("Typ dokladu", "Faktura").click("uložit");
    user.click("konec").finish();

    const Pokladna row = stored(receipt);
    EXPECT_EQ(std::tie(row.typpo, row.obdpo, row.zrupo), std::tuple("F", receipt.obdpo, true));
    EXPECT_EQ(posting::VatSplit(row.vat()), posting::VatSplit());
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Pozn == "Nový").count(), 3);
    // journalOf lists period, account, side and amount. These stay as posted; only the text of the
    // three lines is new.
    EXPECT_EQ(test::journalOf(books), journal);
}

TEST_F(CashRepair, OffersNoTaxDocumentToANonPayerOrInCurrency)
{
    add(100);
    add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    // Reads the choices and leaves the form unsaved. Each call opens the form again, so a setting
    // changed in between shows in the next list.
    const auto offered = [&](int row) {
        const QStringList entries = repair(row).entries("Typ dokladu");
        user.click("konec");
        return entries;
    };
    EXPECT_THAT(offered(0), ElementsAre("Faktura-úhrada", "Daňový doklad", "Univerz. doklad"));
    EXPECT_THAT(offered(1), ElementsAre("Faktura-úhrada", "──────────", "Univerz. doklad"));
    configure([](Dod& company) { company.ddph = false; });
    EXPECT_THAT(offered(0), ElementsAre("Faktura-úhrada", "──────────", "Univerz. doklad"));
    user.click("konec").finish();
}

// The repair stores what its list offers, whatever another station has changed while it was open.
TEST_F(CashRepair, MakesATaxDocumentOnlyOfADocumentInCrownsOfAVatPayer)
{
    const Pokladna crowns = add(250, {.typpo = "U"});
    const Pokladna euros = add(250, {.oznpo = "E1", .typpo = "U", .caspopm = 10, .kurspo = 25});
    const Pokladna tax = addTaxReceipt();
    const auto asTax = [this](const Pokladna& row) {
        Pokladna repaired = stored(row);
        repaired.typpo = "D";
        // Base 200 and VAT 50 make up the amount of 250, so a refusal cannot come from figures
        // that do not add up.
        repaired.vat() = VatSplit{"A1", 0, 0, 200, 0, 50};
        return repaired;
    };
    const auto refusalOf = [this](const Pokladna& row, const Pokladna& repaired) {
        return test::refusalOf([&] { repairDocument(books, row, repaired, posting::zamkni_hkf(books, "P")); });
    };
    // Checked while the company still pays VAT, so the currency alone is the reason.
    EXPECT_EQ(refusalOf(euros, asTax(euros)), "Doklad v cizí měně nelze změnit na daňový doklad.");
    configure([](Dod& company) { company.ddph = false; });
    EXPECT_EQ(refusalOf(crowns, asTax(crowns)), "Firma není plátcem DPH, daňový doklad nelze uložit.");
    EXPECT_EQ(stored(crowns), crowns);
    EXPECT_EQ(stored(euros), euros);

    // This row was a tax document before the company stopped paying VAT. The rule guards the
    // change to that type, so a new text is still accepted and the VAT stays.
    Pokladna described = stored(tax);
    described.naz2po = "Záloha na služby";
    EXPECT_EQ(refusalOf(tax, described), "(not refused)");
    EXPECT_EQ(stored(tax).danpo2, 200);
}

// The form offered the tax kind from its list; another station has removed it since.
TEST_F(CashRepair, RefusesATaxKindThatAnotherStationRemovedMeanwhile)
{
    const Pokladna universal = add(240, {.typpo = "U"});
    const Pokladna tax = addTaxReceipt();
    const QString kept = tax.dddpo;
    books.dandok.append({.drudd = "B7", .nazdd = "Plnění do EU", .smedd = "P"});
    const auto ofKind = [this](const Pokladna& row, const QString& kind) {
        Pokladna repaired = stored(row);
        repaired.typpo = "D";
        // One sixth of a gross amount is its VAT at 20 %: 240 gives 40 on a base of 200.
        const Decimal vat = divide(repaired.caspop, Decimal(6), 2);
        repaired.vat() = VatSplit{kind, 0, 0, repaired.caspop - vat, 0, vat};
        return repaired;
    };
    const auto refusalOf = [this](const Pokladna& row, const Pokladna& repaired) {
        return test::refusalOf([&] { repairDocument(books, row, repaired, posting::zamkni_hkf(books, "P")); });
    };
    test::Workstation other(*this);
    other.books.dandok.where(Dandok::Drudd == "B7").remove();
    // Tries both ways to the missing kind: a universal document turned into a tax document, and a
    // tax document given another kind.
    for (const Pokladna& row : {universal, tax}) {
        EXPECT_EQ(refusalOf(row, ofKind(row, "B7")), "Chybně zadané daně") << row.typpo;
        EXPECT_EQ(stored(row), row) << row.typpo;
    }
    // The same figures with a kind that is still listed go through, which shows that the kind was
    // what the refusal was about.
    EXPECT_EQ(refusalOf(universal, ofKind(universal, kept)), "(not refused)");
    EXPECT_EQ(stored(universal).dddpo, kept);
}

TEST_F(CashRepair, KeepsADocumentInItsSeriesWhenTheDeskNumbersTwo)
{
    const Pokladna receipt = add(100), expense = add(-40);
    const auto refusalOf = [this](const Pokladna& row, const Decimal& receipt, const Decimal& expense) {
        // Read anew at each call, because the repairs before it have changed the stored rows, and
        // a stale one would be refused for that instead.
        const Pokladna shown = stored(row);
        Pokladna repaired = shown;
        std::tie(repaired.caspop, repaired.caspov, repaired.caspopm, repaired.caspovm) =
            std::tie(receipt, expense, receipt, expense);
        repaired.zbypo = repaired.zbypom = receipt - expense;
        return test::refusalOf([&] { repairDocument(books, shown, repaired, posting::zamkni_hkf(books, "P")); });
    };
    // The form offers the other direction while the desk numbers in one series; another station parts them meanwhile.
    books.pokl.edit(desk(), [](Pokl& row) { row.cispo = false; });
    EXPECT_EQ(refusalOf(receipt, 0, 100), "Pokladna P1 čísluje příjmy a výdaje zvlášť: příjmový doklad nelze změnit "
                                          "na výdajový.");
    EXPECT_EQ(refusalOf(expense, 40, 0), "Pokladna P1 čísluje příjmy a výdaje zvlášť: výdajový doklad nelze změnit "
                                         "na příjmový.");
    // Neither refused repair was stored: the receipt is still the only row with an amount
    // received.
    EXPECT_EQ(books.pokladna.where(Pokladna::Caspop != 0).count(), 1);
    // A receipt of 0 is not an expense, so it stays in its series. The expense below may grow from
    // 40 to 60 for the same reason.
    EXPECT_EQ(refusalOf(receipt, 0, 0), "(not refused)");
    EXPECT_EQ(refusalOf(expense, 0, 60), "(not refused)");

    books.pokl.edit(desk(), [](Pokl& row) { row.cispo = true; });
    EXPECT_EQ(refusalOf(expense, 60, 0), "(not refused)");
    EXPECT_EQ(stored(expense).caspop, 60);
}

// The journal takes a document with a receipt for a receipt, while the desk's balance moves by the difference.
TEST_F(CashRepair, KeepsADocumentInCurrencyAReceiptOrAnExpense)
{
    for (const QString code : {"P1", "E1"})
        books.pokl.edit(desk(code), [](Pokl& row) { row.cispo = true; });
    add(500, {.oznpo = "E1", .caspopm = 20, .kurspo = 25});
    const Pokladna euros = add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    // Typing an amount on one side clears the other: 4 at a rate of 25 gives 100,00 in crowns as
    // an expense and empties the receipt. The 12 typed next turns it back to a receipt of 300,00.
    repair(1).fill("Výdej v cizí měně", "4");
    EXPECT_EQ(std::tuple(user.value("Příjem v cizí měně"), user.value("Příjem v Kč"), user.value("Výdej v Kč")),
              std::tuple("0,00", "0,00", "100,00"));
    user.fill("Příjem v cizí měně", "12");
    EXPECT_EQ(std::tuple(user.value("Výdej v cizí měně"), user.value("Příjem v Kč"), user.value("Výdej v Kč")),
              std::tuple("0,00", "300,00", "0,00"));
    user.fill("Výdej v cizí měně", "4").click("uložit").click("konec").finish();
    const Pokladna row = stored(euros);
    EXPECT_EQ(std::tuple(row.caspop, row.caspov, row.caspopm, row.caspovm), std::tuple(0, 100, 0, 4));
    // The first document leaves 500 and 20, and the expense takes 100 and 4 from them.
    EXPECT_EQ(std::tuple(desk("E1").zustpo, desk("E1").zustmpo), std::tuple(Decimal(400), Decimal(16)));

    // The store refuses one all the same, in crowns or in the currency, unless its amounts stay as they were.
    const Pokladna crowns = add(100);
    // The first two cases have both directions in crowns. The last one is sound in crowns and
    // wrong only in the currency, so that check has to stand by itself.
    const struct {
        Pokladna shown;
        Decimal receipt, expense, receiptInCurrency, expenseInCurrency;
    } cases[] = {{crowns, 100, 30, 100, 30}, {stored(euros), 250, 100, 10, 4}, {stored(euros), 0, 100, 10, 4}};
    for (const auto& [shown, receipt, expense, receiptInCurrency, expenseInCurrency] : cases) {
        Pokladna repaired = shown;
        std::tie(repaired.caspop, repaired.caspov, repaired.caspopm, repaired.caspovm) =
            std::tie(receipt, expense, receiptInCurrency, expenseInCurrency);
        EXPECT_EQ(test::refusalOf([&] { repairDocument(books, shown, repaired, posting::zamkni_hkf(books, "P")); }),
                  "Doklad nemůže mít příjem i výdej zároveň.")
            << shown.oznpo.toStdString() << " " << receipt.toString(2).toStdString();
        EXPECT_EQ(stored(shown), shown);
    }
}

// The second row has 4 crowns and no euros. Worked out from its rate it would become 0 × 26 = 0,
// so a new rate must leave its crowns alone: the desk ends at 500 + 4 and 20.
TEST_F(CashRepair, ComputesCrownsFromTheCurrencyButKeepsARevaluation)
{
    add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    const Pokladna revaluation = add(4, {.oznpo = "E1"});
    books.pokladna.edit(revaluation, [](Pokladna& row) { row.caspopm = row.zbypom = 0; });

    const Pokladna before = books.pokladna.rows().at(0);
    repair(0).fill("Kurs", "-25").click("uložit").ok("Kurs nesmí být záporný !");
    EXPECT_TRUE(user.isAt("Kurs"));
    EXPECT_EQ(stored(before), before);
    user.fill("Kurs", "25").fill("Příjem v cizí měně", "20");
    EXPECT_EQ(user.value("Příjem v Kč"), "500,00");
    user.click("uložit");
    repair(1).fill("Kurs", "26").click("uložit").click("konec").finish();
    EXPECT_EQ(desk("E1").zustpo, 504);
    EXPECT_EQ(desk("E1").zustmpo, 20);
}

// A repair works the crowns of a new amount out under the units that the list quoted then: once another station has
// changed them, the repair is refused as shown, and stored again under the new ones.
TEST_F(CashRepair, RefusesCrownsWorkedOutUnderUnitsChangedMeanwhile)
{
    const Pokladna first = add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    repair(0);
    user.fill("Příjem v cizí měně", "12").press(Qt::Key_Tab);
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").ok("Množství měny v číselníku měn mezitím změnil jiný uživatel.");
    EXPECT_EQ(stored(first), first);
    user.click("uložit");
    EXPECT_EQ(std::tuple(stored(first).caspopm, stored(first).caspop), std::tuple(12, 3));
    user.click("konec").finish();
}

// Once refused, the form shows the remainder it worked out in crowns under the new units too, so that the document is
// not stored with more left to post than it is worth.
TEST_F(CashRepair, ARepairRefusedForChangedUnitsShowsItsRemainderUnderTheNewOnes)
{
    const Pokladna first = add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    repair(0);
    // The crown remainder is cleared first so that the currency one works it out again: 2 × 25 =
    // 50, which becomes 0,50 under 100 units.
    user.fill("Příjem v cizí měně", "12").fill("K zaúčtování v Kč", "0").fill("K zaúčtování", "2");
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").ok("Množství měny v číselníku měn mezitím změnil jiný uživatel.");
    EXPECT_EQ(stored(first), first);
    user.click("uložit");
    EXPECT_EQ(std::tuple(stored(first).caspop, stored(first).zbypo), std::tuple(3, 0.50_d));
    user.click("konec").finish();
}

TEST_F(CashRepair, KeepsTheDocumentsOfAForeignDeskInItsCurrency)
{
    const Pokladna first = add(250, {.oznpo = "E1", .caspopm = 10, .kurspo = 25});
    const Pokladna next = add(50, {.oznpo = "E1", .caspopm = 2, .kurspo = 25});
    const Pokl before = desk("E1");

    repair(0);
    EXPECT_FALSE(user.isEnabled("V cizí měně"));
    // The first konec leaves the form, the second the window.
    user.click("konec").click("konec").finish();

    // Unticked, the document would hand the later rows a balance in euros taken from crowns.
    Pokladna unticked = stored(first);
    unticked.cizmpo = false;
    unticked.caspop = 300;
    Pokladna dollars = stored(first);
    dollars.menapo = "USD";
    dollars.caspopm = 12;
    // Both repairs would break the chain of euro balances, one by dropping the currency and one by
    // naming another. Row, later row and desk must be exactly as before.
    for (const Pokladna& repaired : {unticked, dollars})
        EXPECT_THROW(repairDocument(books, first, repaired, posting::zamkni_hkf(books, "P")), Refusal)
            << repaired.menapo.toStdString();
    EXPECT_EQ(stored(first), first);
    EXPECT_EQ(stored(next), next);
    EXPECT_EQ(desk("E1"), before);

    // A crown row that an earlier import left in the desk can still be mended.
    const Pokladna stray = books.pokladna.edit(next, [](Pokladna& row) {
        row.cizmpo = false;
        row.menapo = "Kč";
    });
    Pokladna described = stray;
    described.naz2po = "Tržba";
    repairDocument(books, stray, described, posting::zamkni_hkf(books, "P"));
    EXPECT_EQ(stored(next).naz2po, "Tržba");
}

// A document entered at a rate of the currency list took its crowns from the whole rate, of which it keeps three
// decimals. Passing through its rate and amount unchanged left it at 25,123.00 while its journal stayed at 25,123.46.
TEST_F(CashRepair, KeepsTheCrownsOfADocumentWhoseRateAndAmountStayAsTheyWere)
{
    const Pokladna receipt =
        add(*Decimal::parse(u"25123.46"), {.oznpo = "E1", .caspopm = 1000, .kurspo = *Decimal::parse(u"25.123")});
    const Decimal balance = desk("E1").zustpo;
    repair(0).fill("Kurs", "25,123").fill("Příjem v cizí měně", "1000").fill("Popis", "Tržba EUR");
    // The remainder is typed in again as the full 1000, so it must take the document's whole 25
    // 123,46 and not 1000 × 25,123.
    user.fill("K zaúčtování v Kč", "0").fill("K zaúčtování", "1000").click("uložit").click("konec").finish();

    EXPECT_EQ(stored(receipt).caspop, *Decimal::parse(u"25123.46"));
    EXPECT_EQ(stored(receipt).zbypo, *Decimal::parse(u"25123.46"));
    EXPECT_EQ(stored(receipt).naz2po, "Tržba EUR");
    EXPECT_EQ(desk("E1").zustpo, balance);
}

// A document paired in part keeps the crowns that its journal lines leave open when its crown remainder is cleared and
// recounted from the currency one as it was: recounted at the three decimals kept, it lost what the whole rate gave.
TEST_F(CashRepair, KeepsTheCrownRemainderOfADocumentPairedInPart)
{
    const Pokladna receipt = books.pokladna.edit(
        add(*Decimal::parse(u"25123.46"), {.oznpo = "E1", .caspopm = 1000, .kurspo = *Decimal::parse(u"25.123")}),
        [](Pokladna& row) {
            // 600 of the 1000 were paired at 15 073,80, which leaves 10 049,66. Counted as 400 ×
            // 25,123, the remainder would be 10 049,20.
            row.zbypom = 400;
            row.zbypo = *Decimal::parse(u"10049.66");
        });
    // The amount goes away and comes back, so the form must recognise the original figure and not
    // the absence of typing.
    repair(0).fill("Příjem v cizí měně", "2000").fill("Příjem v cizí měně", "1000");
    user.fill("K zaúčtování v Kč", "0").fill("K zaúčtování", "400").click("uložit").click("konec").finish();

    EXPECT_EQ(stored(receipt).caspop, *Decimal::parse(u"25123.46"));
    EXPECT_EQ(std::tuple(stored(receipt).zbypo, stored(receipt).zbypom),
              std::tuple(*Decimal::parse(u"10049.66"), Decimal(400)));
}

TEST_F(CashRepair, ChangesNothingWhileAnotherStationHoldsTheDesk)
{
    const Pokladna first = add(100), next = add(5);
    test::Workstation second(*this);
    Lock held = second.books.pokl.lockRecord(desk().recno);

    // The refusal names the locked table and leaves the form open with what was typed, so the same
    // save can be repeated below.
    repair(0).fill("Příjem v Kč", "300").click("uložit").ok("POKL");
    EXPECT_EQ(stored(first), first);
    EXPECT_EQ(stored(next), next);

    held.release();
    const Pokladna meanwhile = test::addCashDocument(second.books, 7);
    user.click("uložit").click("konec").finish();
    // The row added after the form was opened is chained too: 1 000 + 300 + 5 = 1 305 before it,
    // and 1 312 after its 7.
    EXPECT_EQ(stored(meanwhile).caspoz, 1305);
    EXPECT_EQ(desk().zustpo, 1312);
}

TEST_F(CashRepair, DoesNotReopenWhatWasPostedMeanwhile)
{
    const Pokladna document = add(100);
    repair(0).fill("K zaúčtování v Kč", "90");
    // Posting closes the row while the form still holds a remainder of 90. Stored, that remainder
    // would open a document with nothing left to post.
    books.pokladna.edit(document, [](Pokladna& row) { row.zbypo = 0; });
    user.click("uložit").ok("Doklad mezitím změnil jiný uživatel.").click("konec").click("konec").finish();
    EXPECT_EQ(stored(document).zbypo, 0);
}

TEST_F(CashRepair, KeepsTheRestThatAnExportClosedClosed)
{
    const Pokladna receipt = addHeader(1000), expense = addHeader(-500);
    split(receipt, {{.caspop = 600}});
    split(expense, {{.caspov = 200}});
    QTemporaryDir folder;
    const auto exportMonth = [&] {
        exportDesk(books, folder.path(), "P1", stored(receipt).obdpo, posting::zamkni_hkf(books, "P"));
    };
    exportMonth();
    const QStringList journal = test::journalOf(books);
    // The export posts what the lines leave of the receipt, 1 000 − 600. Without this the checks
    // below would pass on a rest that was never closed.
    ASSERT_THAT(journal, testing::Contains("2012/03 39510 DAL 400,00"));

    // Leaving a line's repair, or saving one unchanged, recounts its header.
    repair(1).click("konec");
    repair(3).fill("Popis", "Doplněno").click("uložit");
    repair(0).click("konec");
    user.click("konec").finish();
    for (const Pokladna& header : {receipt, expense}) {
        EXPECT_TRUE(stored(header).zrupo);
        EXPECT_EQ(stored(header).zbypo, 0);
    }
    // A second export would post the rests again if a recount had reopened one, so the journal
    // must not grow.
    exportMonth();
    EXPECT_EQ(test::journalOf(books), journal);
    // What the export closed waits for the receiver's posting.
    EXPECT_EQ(test::faultsOf(books, {test::Rule::PaymentsArePosted}), test::noFaults);
}

} // namespace

} // namespace obrix::cash

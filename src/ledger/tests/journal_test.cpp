/*
 * Checks the accounting journal on a small fixed set of lines: how each book browses and edits
 * them, how they are sorted, and what the prints make of them. Some tests go through the forms as
 * a user would; others fill in JournalConditions and call the functions that return the rows of a
 * print. The running theme is how a line names its document, above all the saldo line, which has
 * to borrow the name of the invoice it pays.
 */
#include "ledger/commands.h"
#include "ledger/rules/journal_area.h"
#include "ledger/rules/journal_prints.h"
#include "ledger/rules/journal_sort.h"
#include "posting/tests/form_fixture.h"
#include "support/books/sample_year.h"

namespace obrix::ledger {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// A receipt of desk P1 split in two, a bank line, a supplier invoice, its payment by saldo line and an old cash line.
struct Journal : posting::PostingForms {
    // Tests below address these lines by record number, so their order matters: 1 to 4 are the
    // receipt, 5 the bank line, 6 and 7 the invoice, 8 the saldo line, 9 the old cash line. The
    // grid counts from 0, so its row 4 is record 5.
    Journal()
    {
        const auto add = [&](Hlaknif line) { books.hlaknif.append(line); };
        for (const int item : {1, 2}) {
            Hlaknif receipt{.obdobi = {2012, 3},
                            .ucet = 21100,
                            .md = item * 100,
                            .pozn = "Tržba",
                            .dtyp = "PP",
                            .ddruh = "P1",
                            .dintcis = 15,
                            .dpor = item,
                            .did = "P15"};
            add(receipt);
            receipt.ucet = 60200;
            // Turns the line into its counterpart by moving the amount to DAL. add takes a copy,
            // so the record already appended keeps its MD.
            std::swap(receipt.md, receipt.dal);
            add(receipt);
        }
        add({.obdobi = {2012, 3}, .ucet = 22100, .md = 80, .dtyp = "BP", .ddruh = "B1", .dintcis = 3012});
        Hlaknif invoice{.obdobi = {2012, 2}, .dtyp = "FD", .ddruh = "01", .dobdobi = {2012, 2}, .dintcis = 5};
        invoice.ucet = 51800;
        invoice.md = 500;
        add(invoice);
        invoice.ucet = 32100;
        std::swap(invoice.md, invoice.dal);
        add(invoice);
        // No kind or number of its own is set here; the s fields name the invoice that is paid, FD
        // 01 number 5 of 2012/02.
        add({.obdobi = {2012, 3},
             .ucet = 32100,
             .md = 500,
             .dtyp = "UC",
             .styp = "FD",
             .sdruh = "01",
             .sobdobi = {2012, 2},
             .sintcis = 5});
        add({.obdobi = {2011, 12},
             .ucet = 21100,
             .dal = 90,
             .pozn = "Nájem skladu",
             .dtyp = "PV",
             .ddruh = "P1",
             .dintcis = 16});
    }

    test::User& open(const QString& command) { return user.run(addCommands, command); }
};

TEST(JournalReference, NamesTheDocumentOfEachBook)
{
    // A bank number holds the statement in its thousands and the line in the rest: 3012 is 3/12,
    // and 12 is 0/12. Item 0 is left out, and type ID is written as OD.
    const std::tuple<const char*, const char*, qint64, qint64, const char*> cases[] = {
        {"PP", "P1", 15, 2, "PP-P1-15/2"}, {"PV", "P1", 15, 0, "PV-P1-15"}, {"BP", "KB", 3012, 0, "BP-KB-3/12"},
        {"BV", "KB", 12, 0, "BV-KB-0/12"}, {"ID", "ZV", 7, 0, "OD-ZV-7"},   {"OD", "ZV", 7, 0, "OD-ZV-7"},
        {"UC", "01", 123, 0, "UC-01-123"},
    };
    for (const auto& [type, kind, number, item, text] : cases)
        EXPECT_EQ(poznden(type, kind, number, item), text);
}

TEST_F(Journal, EachBookBrowsesItsOwnLinesAndChangesTheFewFieldsItMay)
{
    open("hlakni('P')").shot("journal");
    EXPECT_EQ(user.title(), "Účetní deník pokladny");
    EXPECT_THAT(grid.column("Poznámka k předpisu"),
                ElementsAre("PP-P1-15/1 /Tržba", "PP-P1-15/1 /Tržba", "PP-P1-15/2 /Tržba", "PP-P1-15/2 /Tržba",
                            "PV-P1-16 /Nájem skladu"));
    EXPECT_FALSE(grid.heads().contains("Stř.") || grid.heads().contains("Spár.znak"));
    // Cuts the five cash lines to the one of 2011/12, and the print has to follow the filter.
    user.click("filtr").choose("Pole 1", "Období").fill("Hodnota 1", "201112").click("O K");
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100"));
    // The heading names the months of the lines printed, not those that the prints of the journal propose.
    EXPECT_THAT(user.click("opis").printed(),
                AllOf(HasText("PV-P1-16"), Not(HasText("Tržba")), HasText("Období 2011/12 - 2011/12")));
    user.click("konec").finish();

    open("hlakni('D')");
    EXPECT_THAT(grid.column("Poznámka k předpisu"), ElementsAre("FD-01-5 /", "FD-01-5 /", "UC-01-5 /"));
    user.click("konec").finish();

    configure([](Dod& company) { company.dsparzn = true; });
    // Record 5 gets an account that the grid will not accept, and the two invoice lines get the
    // flag that locks their pairing mark.
    books.hlaknif.where(Hlaknif::Ucet == 22100).edit([](Hlaknif& line) { line.ucet = 99999; });
    books.hlaknif.where(Hlaknif::Dtyp == "FD").edit([](Hlaknif& line) { line.sparid = true; });
    open("hlakni(' ')");
    EXPECT_EQ(grid.count(), 9);
    grid.rightClick(0, "Poznámka k předpisu").enter("SKLAD").tick("Od začátku").click("Hledej");
    EXPECT_EQ(grid.currentRow(), 8);
    // The cursor cannot leave row 4 while its account is 99999: Down and Up stay there, and Escape
    // from the choice keeps the old value. Once 22100 is chosen, Up goes to row 3.
    grid.click(4, "Účet").press(Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 4);
    grid.doubleClick(4, "Účet").press(Qt::Key_Escape);
    EXPECT_EQ(books.hlaknif.read(5).ucet, 99999);
    user.press(Qt::Key_Up);
    EXPECT_EQ(grid.currentRow(), 4);
    grid.doubleClick(4, "Účet").fill("Najít / vložit:", "22100").click("vyber");
    EXPECT_EQ(books.hlaknif.read(5).ucet, 22100);
    user.press(Qt::Key_Up);
    EXPECT_EQ(grid.currentRow(), 3);
    // Moving off the row stores the mark. On row 5 the flag sparid blocks typing, so record 6
    // keeps its mark empty.
    grid.fill(0, "Spár.znak", "A1").press(Qt::Key_Down);
    EXPECT_EQ(books.hlaknif.read(1).sparzn, "A1");
    grid.click(5, "Spár.znak").type("B");
    EXPECT_EQ(books.hlaknif.read(6).sparzn, "");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Journal, APrintOfAllBooksNamesTheInvoiceThatASaldoLineSettles)
{
    open("hlakni(' ')");
    // UC--0 is what the saldo line's own unset kind and number would give; the print has to use
    // the s fields instead.
    EXPECT_THAT(user.click("opis").printed(), AllOf(HasText("UC-01-5"), Not(HasText("UC--0"))));
    user.click("konec").finish();

    open("t0denik(' ')").click("Pohyby na účtu").fill("Analytický účet:", "32100").fill("Období (RRRR/MM):", "201201");
    EXPECT_THAT(user.click("tisk").printed(), AllOf(HasText("FD-01-5"), HasText("UC-01-5"), Not(HasText("UC--0"))));
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Journal, TheSortOrdersByPeriodAndDocumentAndKeepsThePreviousJournal)
{
    // The removed bank line still lies in the table. The sort leaves it out, giving 8 records,
    // while the previous journal keeps all 9.
    books.hlaknif.remove(5);
    open("sdenik").no("výhradní přístup").ok("Setřídění nebylo provedeno").finish();
    {
        // A table open on another workstation denies the exclusive access, and the journal stays
        // in its old order.
        test::Workstation other(*this);
        other.books.hlaknif.open();
        open("sdenik").yes("výhradní").ok("").finish();
        EXPECT_EQ(books.hlaknif.read(1).pozn, "Tržba");
    }
    open("sdenik").yes("výhradní").ok("Třídění souboru bylo ukončeno.").finish();
    std::vector<int> accounts;
    books.hlaknif.all().forEach([&](const Hlaknif& line) { accounts.push_back(line.ucet); });
    // 2011/12 comes first, then the invoice of 2012/02, then 2012/03 with the saldo line ahead of
    // the receipt.
    EXPECT_THAT(accounts, ElementsAre(21100, 51800, 32100, 32100, 21100, 60200, 21100, 60200));
    EXPECT_EQ(books.hlaknif.all().withDeleted().count(), 8);
    const Table<Hlaknif> previous = books.use<Hlaknif>(previousJournal);
    EXPECT_EQ(previous.all().withDeleted().count(), 9);
    EXPECT_EQ(previous.read(1).pozn, "Tržba");

    books.hlaknif.all().remove();
    // An empty journal is not sorted, so the copy kept by the last sort is not overwritten.
    open("sdenik").yes("výhradní").ok("Není co třídit.").finish();
    EXPECT_EQ(previous.all().withDeleted().count(), 9);
}

TEST_F(Journal, TheInvoiceBooksListSaldoLinesUnderTheirInvoice)
{
    JournalConditions chosen = JournalConditions::initial(books, u'D');
    chosen.from = Period(201201);
    std::vector<QString> keys;
    for (const JournalRow& row : journalRows(books, chosen))
        keys.push_back(QString("%1 %2-%3-%4 %5")
                           .arg(row.obdobi.toString(), row.dtyp, row.ddruh)
                           .arg(row.dintcis)
                           .arg(row.dobdobi.toString()));
    // In the invoice book the saldo line takes the type, kind, number and period of its invoice
    // but keeps its own 2012/03 as obdobi. In the whole journal, checked next, it stays UC.
    EXPECT_THAT(keys, ElementsAre("2012/02 FD-01-5 2012/02", "2012/02 FD-01-5 2012/02", "2012/03 FD-01-5 2012/02"));

    chosen.area = u' ';
    std::vector<QString> types;
    for (const JournalRow& row : journalRows(books, chosen))
        types.push_back(row.dtyp);
    EXPECT_EQ(std::ranges::count(types, "UC"), 1);
    chosen.area = u'P';
    chosen.kind = "P2";
    EXPECT_THAT(journalRows(books, chosen), IsEmpty());
}

TEST_F(Journal, TheDaysOfMovementsStartAtTheCalendarsDayNotAtTheWorkingDate)
{
    // Moves the working date away from the clock. Otherwise both name the same day, and the test
    // could not tell which one was used.
    books.station.datum = QDate(2012, 9, 28);
    const JournalConditions chosen = JournalConditions::initial(books, u'P');
    EXPECT_EQ(chosen.dayFrom, clock.today());
    EXPECT_EQ(chosen.dayTo, clock.today());
    EXPECT_EQ(chosen.from, books.dod.row().dobd);
}

TEST_F(Journal, ThePrintsPutTheKindsOfDocumentsInCzechOrder)
{
    // Czech puts Č after C and treats CH as one letter that follows H, so CH comes after D1. B1 is
    // the bank line that the fixture added.
    for (const char* account : {"KB", "ČS", "CH", "D1", "CS"})
        books.hlaknif.append({.obdobi = {2012, 3}, .ucet = 22100, .md = 1, .dtyp = "BP", .ddruh = account});
    JournalConditions chosen = JournalConditions::initial(books, u'B');
    chosen.from = chosen.to = Period(201203);
    QStringList kinds;
    for (const JournalRow& row : journalRows(books, chosen))
        kinds << row.ddruh;
    EXPECT_EQ(kinds.join(u','), "B1,CS,ČS,D1,CH,KB");

    kinds.clear();
    for (const CheckRow& row : checkRows(books, chosen))
        kinds << row.ddruh;
    EXPECT_EQ(kinds.join(u','), "B1,CS,ČS,D1,CH,KB");
}

TEST_F(Journal, TurnoversMovementsAndTheCheckCoverTheChosenLines)
{
    JournalConditions chosen = JournalConditions::initial(books, u' ');
    chosen.from = Period(201112);
    books.hlaknif.append(
        {.obdobi = {2012, 3}, .ucet = 21100, .str = 150, .md = 10, .dtyp = "PP", .ddruh = "P1", .dintcis = 17});
    std::vector<QString> sums;
    // By centre, 21100 has 100 + 200 against 90 without a centre, and 10 on centre 150. Without
    // the split its MD is 310.
    for (const TurnoverRow& row : turnoverRows(books, chosen, true))
        if (row.ucet == 21100)
            sums.push_back(row.str + " " + row.md.toString(2) + " " + row.dal.toString(2));
    EXPECT_THAT(sums, ElementsAre("0 300,00 90,00", "150 10,00 0,00"));
    EXPECT_EQ(turnoverRows(books, chosen, false).front().md, 310);

    chosen.account = 21100;
    configure([](Dod& company) { company.dstr = true; });
    // Centre 199 finds the line of centre 150, and 999 finds all four lines of the account, those
    // without a centre too. Three of the four are on MD and one on DAL.
    for (const auto& [centre, form, count] : {std::tuple(199, JournalForm::Movements, 1),
                                              {999, JournalForm::Movements, 4},
                                              {5, JournalForm::Movements, 0},
                                              {999, JournalForm::DebitMovements, 3},
                                              {999, JournalForm::CreditMovements, 1}}) {
        chosen.centre = centre;
        chosen.form = form;
        EXPECT_EQ(movementRows(books, chosen).size(), count) << centre;
    }

    // Four documents do not balance: the bank line, the saldo line, the old cash line and the new
    // receipt 17. The account 21100 still chosen does not narrow the check, as the bank line is on
    // 22100. Adding its counterpart of 80 leaves three.
    EXPECT_THAT(checkRows(books, chosen), testing::SizeIs(4));
    books.hlaknif.append({.obdobi = {2012, 3}, .ucet = 60200, .dal = 80, .dtyp = "BP", .ddruh = "B1", .dintcis = 3012});
    const std::vector<CheckRow> unbalanced = checkRows(books, chosen);
    ASSERT_EQ(unbalanced.size(), 3);
    EXPECT_EQ(std::tuple(unbalanced[0].dtyp, unbalanced[0].md, unbalanced[0].dal), std::tuple("PV", 0, 90));
}

TEST_F(Journal, TheCashJournalByDaysListsEveryDocumentOnce)
{
    books.hlaknif.all().remove();
    const Pokladna unposted = test::addCashDocument(books, 250, {.nazpo = "Nákup"});
    const Pokladna posted = test::addCashDocument(books, 400, {.nazpo = "Tržba", .naz2po = "Prodej"});
    books.hlaknif.append({.obdobi = {2012, 3},
                          .ucet = 21100,
                          .md = 400,
                          .dtyp = "PP",
                          .ddruh = "P1",
                          .dintcis = posted.cvupo,
                          .did = posted.id});
    // The text now comes from naz2po, so the posted document shows Prodej. Where naz2po is not
    // filled in, nazpo serves, as with Nákup and Poštovné.
    configure([](Dod& company) { company.dpoznpo = true; });

    JournalConditions chosen = JournalConditions::initial(books, u'P');
    books.pokladna.append({.id = "K7", .oznpo = "K1", .nazpo = "Poštovné"});
    books.hlaknif.append({.obdobi = {2012, 3}, .ucet = 21100, .dal = 7, .dtyp = "PV", .ddruh = "K1", .did = "K7"});
    EXPECT_EQ(journalRows(books, chosen).front().pozn, "Poštovné");

    chosen.byDays = true;
    chosen.dayFrom = QDate(2012, 3, 1);
    chosen.dayTo = QDate(2012, 3, 31);
    std::vector<QString> rows;
    for (const DayJournalRow& row : dayJournalRows(books, chosen))
        rows.push_back(QString("%1 %2 %3 %4").arg(row.dtyp).arg(row.ucet).arg(row.casp.toString(2), row.pozn));
    // The list goes by cash documents, not by journal lines: the unposted one appears with account
    // 0, and the posted one once, with the account of its journal line.
    EXPECT_THAT(rows, ElementsAre("PP 0 250,00 Nákup", "PP 21100 400,00 Prodej"));
    EXPECT_EQ(unposted.caspop, 250);
    chosen.area = u'O';
    EXPECT_THROW(dayJournalRows(books, chosen), Refusal);
}

TEST_F(Journal, EveryPrintIsOfferedAsTheBookAllows)
{
    open("t0denik(' ')");
    EXPECT_FALSE(user.sees("Druh faktur:"));
    EXPECT_FALSE(user.isEnabled("Analytický účet:"));
    // The whole journal has no book to name: its heading starts with the period.
    const QString turnovers = user.click("tisk").printed().replace(QChar::Nbsp, ' ');
    EXPECT_THAT(turnovers, HasText("Souhrnné obraty z deníku"));
    EXPECT_THAT(turnovers.split('\n'), testing::Contains("Období 2012/03 - 2012/03"));
    // The account field opens only when a print that uses it is chosen.
    user.click("Kontrola obratů");
    EXPECT_TRUE(user.isEnabled("Analytický účet:"));
    user.click("konec").finish();

    const Pokladna unposted = test::addCashDocument(books, 250, {.datpo = station.datum, .nazpo = "Nákup"});
    books.hlaknif.append({.obdobi = {2012, 3},
                          .ucet = 21100,
                          .md = 250,
                          .dtyp = "PP",
                          .ddruh = "P1",
                          .dintcis = unposted.cvupo,
                          .did = unposted.id});
    open("t0denik('P')").fill("Období (RRRR/MM):", "201112").shot("prints");
    EXPECT_TRUE(user.sees("Pokladna:"));
    EXPECT_THAT(user.click("tisk").printed(), AllOf(HasText("PP-P1-15/1"), HasText("Nájem skladu")));
    user.tick("Za dny pohybu:");
    EXPECT_THAT(user.click("tisk").printed(), HasText("P1 1   15.03.2012   Nákup | 250,00"));
    user.click("Souhrnné obraty - účty / střediska");
    // The 300 is the DAL of both receipt items, 100 + 200.
    EXPECT_THAT(user.click("tisk").printed(), HasText("60200 | Tržby z prodeje služeb | 0 | 0,00 | 300,00"));
    user.click("Pohyby na účtu").fill("Analytický účet:", "21100");
    // 460 is the debit of 100 + 200 + 250 less this 90, so the debit lines are counted before it
    // although its period is the earliest.
    EXPECT_THAT(user.click("tisk").printed(), HasText("2011/12 | PV-P1-16 | 90,00 | 460,00 | Nájem skladu"));
    user.click("Kontrola obratů");
    EXPECT_THAT(user.click("tisk").printed(), HasText("2011/12 | PV-P1-16 | 0,00 | 90,00 | -90,00"));
    const QString file = station.path("denik.xls");
    user.click("Účetní deník").click("export").pick(file).ok("Uloženo");
    EXPECT_THAT(test::rowsOfWorkbook(file).front(), HasText("PRECN"));
    user.click("konec").finish();

    // A bank item is headed by its statement and line, as the bank's own prints give them.
    test::addBankItem(books, 80, {.cvupl = 12011, .datpl = station.datum, .adrpl = "Nájem"});
    open("t0denik('B')").tick("Za dny pohybu:");
    // The number 12011 is written 12/011 in the heading but 12/11 in the reference, where the line
    // has no leading zero.
    EXPECT_THAT(user.click("tisk").printed(), HasText("B1 12/011   15.03.2012   Nájem | 80,00\nBP-B1-12/11\n"));
    user.tick("Za dny pohybu:", false).click("Kontrola obratů");
    EXPECT_THAT(user.click("tisk").printed(), HasText("2012/03 | BP-B1-3/12 | 80,00 | 0,00 | 80,00"));
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::ledger

/*
 * Drives the document book through its forms and through direct calls of its rules, then reads
 * back the headers, the journal, the grid or the printed text to see what a step has left behind.
 * addDocument() stores a balanced document of two lines from a text, a month, an amount and, where
 * given, a kind, so records 1 and 2 of the journal belong to the first document and 3 and 4 to the
 * second. documents() lists what remains as the first letter of the text and the number. Several
 * tests go on from the result of their own earlier steps, so the order within a test matters.
 */
#include "framework/report/report.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_prints.h"
#include "ledger/tests/document_fixture.h"
#include "support/core/printers.h"

#include <QFileInfo>

namespace obrix::ledger {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

struct DocumentBook : DocumentTest {
    // Must run before documents are added, because they take their numbers on being stored. With
    // it, a first document of OD and a first one of MZ both get number 1.
    void numberPerKind()
    {
        configure([](Dod& company) { company.dcdokj = true; });
        books.drudokl.append({.druh = "MZ", .nazev = "Mzdy"});
    }
};

TEST_F(DocumentBook, ACorrectionOverwritesAddsAndDeletesLines)
{
    addDocument("A", 1, 100);
    addDocument("B", 2, 7);
    openCorrections().click("O").yes("opravit doklad číslo 1");
    EXPECT_EQ(user.title(), "Oprava dokladu OD-1 z období 2012/01");
    // Leaving by Escape must not store the 1 just entered, so record 1 of the journal still holds
    // 100.
    grid.fill(0, "Má dáti", "1").press(Qt::Key_Escape).ok("Doklad nebyl opraven.");
    EXPECT_EQ(books.kniha.row().md, 100);

    user.click("O").yes("opravit");
    grid.fill(0, "Má dáti", "150");
    // The debit of 150 now stands against a credit of 100, so the added line has to carry the
    // missing 50 on the credit side before the document can be stored.
    grid.click(1).press(Qt::Key_Down).type("211000\n\n").shot("correction").press(save).ok("Doklad byl opraven.");
    // Records 3 and 4 are B's, so the line added to A gets record 5, while A's first two lines
    // keep their places.
    EXPECT_THAT(linesOf(books, books.idoklady.row()).recordNumbers(), ElementsAre(1, 2, 5));
    // No date was typed for the new line, yet it must have one that lies in the document's own
    // period, 2012/01.
    EXPECT_EQ(books.kniha.read(5).dat, QDate(2012, 1, 5));
    EXPECT_THAT(documents(), ElementsAre("A 1", "B 2"));

    user.click("O").yes("opravit");
    // Removes the credit of 100. The credit of 50 added before remains, which is why the debit
    // goes down to 50 in the next step.
    grid.click(1).click("vymaž");
    grid.fill(0, "Má dáti", "50").press(save).ok("Doklad byl opraven.");
    EXPECT_EQ(grid.rows().front(), "2012/01|OD|1|50,00|A|2|");
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentBook, TheHeaderAndThePeriodAreChanged)
{
    numberPerKind();
    addDocument("A", 1, 100);
    addDocument("B", 1, 7, "MZ");
    user.run(addCommands, "prehled").choose("Řada", "MZ");
    EXPECT_THAT(grid.column("Popis dokladu"), ElementsAre("B"));
    // A period belongs to the header and to each journal line. The sum over the lines of 2012/06
    // shows that B's debit of 7 has moved along.
    grid.doubleClick(0, "Období").enter("201206").click("ano").yes("Nastavit období dokladu na 2012/06 ?");
    EXPECT_EQ(books.kniha.where(Kniha::Obdobi == Period(201206)).sum(Kniha::Md), 7);

    // Takes the responsible person from the stored headers directly, so that the form has a reason
    // to refuse until one is filled in.
    books.idoklady.all().edit([](Idoklady& header) { header.odpoved = 0; });
    user.click("info").fill("Specifikace dokladu", "Mzdy").press(save).ok("Zadejte hesla odpovědných osob !");
    user.fill("Osoba odp. za účetní případ", "Účetní").type("\nChybná sazba").press(save);
    const Idoklady header = books.idoklady.all().last().value();
    EXPECT_EQ(std::tuple(header.pozn, header.odpoved, header.uctoval, header.opravy),
              std::tuple("Mzdy", 2, "Správce", "Chybná sazba"));
    EXPECT_THAT(user.click("doklad").printed(), AllOf(HasText("MZ-1"), HasText("Chybná sazba"), HasText("Účetní")));
    // B now has the text Mzdy and so appears as M. Its move to June has left its number at 1.
    EXPECT_THAT(documents(), ElementsAre("A 1", "M 1"));
}

TEST_F(DocumentBook, APeriodChangeKeepsTheOpeningBalanceAndTheFiscalYearAndAHeaderItsPersons)
{
    const Idoklady document = addDocument("A", 1, 100);
    // Number 0 marks the opening balance. Setting it on an ordinary document is enough for
    // changePeriod() to refuse the move to March.
    const Idoklady opening = books.idoklady.edit(addDocument("B", 1, 7), [](Idoklady& header) { header.doklad = 0; });
    // 2013/01 is past the end of the fiscal year 2012, whereas 2012/12 is accepted further down.
    EXPECT_THROW(changePeriod(books, document, Period(201301)), Refusal);
    EXPECT_THROW(changePeriod(books, opening, Period(201203)), Refusal);
    // Both documents were stored in January with two lines each, so four lines there mean that
    // neither refused change moved a part of a document.
    EXPECT_EQ(books.kniha.where(Kniha::Obdobi == Period(201201)).count(), 4);

    changePeriod(books, document, Period(201212));
    EXPECT_EQ(books.kniha.where(Kniha::Obdobi == Period(201212)).sum(Kniha::Md), 100);

    Idoklady unsigned_ = reread(books, document);
    unsigned_.pozn = "Bez podpisu";
    unsigned_.odpoved = 0;
    EXPECT_THROW(storeParticulars(books, unsigned_), Refusal);
    // The new text was valid in itself, but the missing person refuses the whole header, so the
    // stored text is still A.
    EXPECT_EQ(reread(books, document).pozn, "A");
}

TEST_F(DocumentBook, CopiesAndTheOverviewCoverTheChosenPeriods)
{
    addDocument("Leden", 1, 100);
    addDocument("Únor", 2, 20);
    addDocument("Březen", 3, 3);
    user.run(addCommands, "prehled");
    // Chooses February's document. Until another span is clicked, the copies take in that one
    // period, so January's text must be absent.
    grid.click(1).click("hromadně");
    EXPECT_THAT(user.click("opis").printed(), AllOf(HasText("Únor"), Not(HasText("Leden"))));
    user.click("hromadně").click("Od začátku po vybrané období");
    EXPECT_THAT(user.click("opis").printed(), AllOf(HasText("Leden"), HasText("Únor"), Not(HasText("Březen"))));
    user.click("přehled").click("Od začátku po vybrané období");
    // Two documents of two lines make 4, and 100 + 20 makes 120,00. March's amount of 3 would show
    // up in the total if the span ran too far.
    EXPECT_THAT(user.click("opis").printed(), HasText("Celkem | 4 | 120,00"));

    const QString file = station.path("doklady.xls");
    user.click("hromadně").click("export do XLS").pick(file).no("MS EXCEL").ok("Export byl uložen do souboru");
    EXPECT_TRUE(QFileInfo::exists(file));
    const Dataset rows = exportOf(books, chosenLines(books, {Period(201202), DocumentChoice::Span::YearToDate}));
    // January and February give one header row and two line rows each, so February's header is at
    // index 3 and its debit line at index 4.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(3, u"HLAVICKA").toString() + rows.at(3, u"POZN").toString(), "AÚnor");
    EXPECT_EQ(rows.at(4, u"MD"), Value(20));
}

TEST_F(DocumentBook, DeletingKeepsToItsSeriesAndToItsOwnLines)
{
    numberPerKind();
    // Numbers run within a kind: A, C and E become OD 1, 2 and 3, while B and D become MZ 1 and 2.
    for (const auto& [text, kind] : {std::pair("A", "OD"), {"B", "MZ"}, {"C", "OD"}, {"D", "MZ"}, {"E", "OD"}})
        addDocument(text, 1, 5, kind);
    books.idoklady.append({.id = "K1", .druh = "OD", .doklad = closingDocument, .pozn = "Z"});
    // Without IDs in the ordinary headers and in the journal, a deletion can't tell a document's
    // lines by ID and has to find them by their other fields.
    books.idoklady.where(Idoklady::Doklad < closingDocument).edit([](Idoklady& header) { header.id.clear(); });
    books.kniha.all().edit([](Kniha& line) { line.did.clear(); });

    openCorrections();
    EXPECT_FALSE(user.has("S"));
    user.click("X").yes("vymazat").ok("byl vymazán");
    // A's deletion moves C from 2 to 1 and E from 3 to 2. The MZ numbers stay, and so does the
    // closing document's 99999, although its kind is OD too.
    EXPECT_THAT(documents(), ElementsAre("B 1", "C 1", "D 2", "E 2", "Z 99999"));
    grid.click(4).click("oprava").ok("DPH nelze zadat").click("X").yes("vymazat").ok("byl vymazán");
    // Five documents brought 10 lines and A took 2 with it. The closing document had none, so its
    // deletion must not take another document's lines.
    EXPECT_EQ(books.kniha.all().count(), 8);
    // With C at 1 and E at 2, the next OD number is 3. Deleting the closing document must not
    // lower it again.
    EXPECT_EQ(books.drudokl.find(Drudokl::Druh == "OD")->cislo, 3);
    EXPECT_FALSE(user.rightClick("konec").has("X"));
}

TEST_F(DocumentBook, AnotherStationStopsTheSortAndTheMove)
{
    addDocument("A", 2, 1);
    const Idoklady b = addDocument("B", 1, 2);
    test::Workstation other(*this);
    // Record 1 is a line of A. The sort and the move both have to renumber A, so this one lock
    // stops either of them.
    Lock theirs = other.books.kniha.lockRecord(1);
    openCorrections().click("S").yes("setřídit").ok("KNIHA").ok("nemohl být setříděn !");
    user.click("\\/").yes("Přesunout dolů").ok("KNIHA").ok("nemohl být přesunut !");
    // A is of February and B of January, so a finished sort would have put B first. The unchanged
    // list shows that nothing was renumbered by halves.
    EXPECT_THAT(documents(), ElementsAre("A 1", "B 2"));
    theirs.release();

    // The question is about A, whose place another station gives to B meanwhile.
    user.click("X");
    // B goes from 2 to 1 and A from 1 to 2. A deletion that went by the number seen when the
    // question was asked would now remove B instead of A.
    moveDocument(other.books, b, Direction::Up);
    user.yes("\nA ?").ok("byl vymazán");
    EXPECT_THAT(documents(), ElementsAre("B 1"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentBook, TheSortGivesTheOpeningPeriodsDocumentTheOpeningNumber)
{
    addDocument("A", 2, 1);
    addDocument("B", 1, 2);
    // An older version stored a document of the opening period under an ordinary number.
    const Idoklady opening = addDocument("C", 1, 3);
    // The lines and the header must name the same period, so both are set to 2012/00.
    linesOf(books, opening).edit([](Kniha& line) { line.obdobi = Period(201200); });
    books.idoklady.edit(opening, [](Idoklady& header) { header.obdobi = Period(201200); });

    sortDocuments(books, SortedNumbers::GivenByPeriod);
    // C of 2012/00 takes 0 and uses up no ordinary number. The others count from 1 by period:
    // January's B, then February's A.
    EXPECT_THAT(documents(), ElementsAre("C 0", "B 1", "A 2"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(DocumentBook, ADocumentThatAnotherStationDeletedIsNotChanged)
{
    const Idoklady gone = addDocument("A", 1, 100);
    addDocument("B", 1, 7);
    // The header is removed through its table and not by the book's own deletion, so B isn't
    // renumbered and keeps 2.
    books.idoklady.remove(gone);
    Idoklady edited = gone;
    edited.pozn = "Nájem";
    EXPECT_EQ(test::refusalOf([&] { storeParticulars(books, edited); }), "Doklad již neexistuje !");
    EXPECT_EQ(test::refusalOf([&] { changePeriod(books, gone, Period(201206)); }), "Doklad již neexistuje !");
    // The refusal has to come before any journal line is written, or lines would stand in June
    // without a header.
    EXPECT_FALSE(books.kniha.where(Kniha::Obdobi == Period(201206)).exists());
    EXPECT_THAT(documents(), ElementsAre("B 2"));
}

TEST_F(DocumentBook, AKindIsRenumberedFromItsDetailForm)
{
    numberPerKind();
    addDocument("A", 1, 1, "MZ");
    addDocument("B", 1, 1);
    addDocument("C", 1, 1, "MZ");
    user.run(addCommands, "pddokl").click("oprava").fill("Od prvního čísla řady", "50");
    user.click("Přečíslovat").yes("od čísla 50 ?");
    // The two MZ documents take 50 and 51, so the next number is 52. B belongs to OD and keeps 1.
    EXPECT_EQ(user.value("Následující číslo"), "52");
    user.click("ok");
    EXPECT_EQ(grid.rows().front(), "MZ|Mzdy|52|NE");
    EXPECT_THAT(documents(), ElementsAre("A 50", "B 1", "C 51"));
}

TEST_F(DocumentBook, JobsAreCorrectedOnStoredLines)
{
    user.run(addCommands, "oprzak").ok("Není nic zaúčtováno !").finish();
    books.uzakaz.append({.zcis = "HALA"});
    addDocument("A", 1, 1);
    addDocument("B", 2, 2);
    user.run(addCommands, "oprzak").fill("Doklad", "2");
    // Finding document 2 also brings its period into the form, since the current line is now B's
    // first, record 3.
    EXPECT_EQ(user.value("Období"), "2012/02");
    // No job is called HAL, so the entry stays in the cell as typed, in capitals. The full name
    // that follows is accepted.
    user.enter("hal");
    EXPECT_EQ(grid.typed(), "HAL");
    user.enter("hala").fill("Období", "201201");
    EXPECT_EQ(grid.currentRow(), 0);
    grid.doubleClick(1, "Zakázka").click("vyber");
    // Record 3 got the job by typing and record 2 by choosing it from the list at row 1, A's
    // second line.
    EXPECT_THAT(books.kniha.where(Kniha::Zak == "HALA").recordNumbers(), ElementsAre(2, 3));
}

// The largest amounts that a document's turnover takes either way.
TEST_F(DocumentBook, TheJobCorrectionShowsTheLargestAmountsWhole)
{
    addDocument("A", 1, 99999999999.99_d);
    // The minus sign takes the place of one digit: without the spaces between thousands, both
    // amounts are 14 characters long.
    addDocument("B", 1, -9999999999.99_d);
    user.run(addCommands, "oprzak");
    ASSERT_EQ(grid.cell(0, "Má dáti"), "99 999 999 999,99");
    ASSERT_EQ(grid.cell(2, "Má dáti"), "-9 999 999 999,99");
    const QTableView& view = grid.control().view();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            // Measures the text as the model gives it for display, with its spaces and decimal
            // comma, because that is what has to fit the column.
            const QString text = view.model()->index(row, column).data().toString();
            // A cell keeps a little room beside its text on either side.
            EXPECT_LT(view.fontMetrics().horizontalAdvance(text) + 10, view.columnWidth(column)) << qPrintable(text);
        }
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DocumentBook, ADocumentOfAThousandLinesIsStoredWholeAndItsCopyListsEachLineOnceUnderTheHeadsOfEveryPage)
{
    // Odd lines debit their number, even ones credit the number before, so the document balances at 250 000.
    const QDate day(2012, 3, 5);
    const auto text = [](int each) { return QString("Řádek %1").arg(each); };
    std::vector<Kniha> lines;
    for (int each = 1; each <= 1000; ++each)
        lines.push_back({.dat = day,
                         .ucet = each % 2 ? 51800 : 32500,
                         .md = each % 2 ? Decimal(each) : Decimal(),
                         .dal = each % 2 ? Decimal() : Decimal(each - 1),
                         .pozn = text(each)});
    const Idoklady header = storeDocument(
        books,
        {.druh = "OD", .dat = day, .datuskut = day, .obdobi = obdobi(day), .pozn = "Mzdy", .zauct = 1, .odpoved = 2},
        lines);
    // The turnover counts one side of the document, so it is 250 000 and not the 500 000 of both
    // sides together.
    EXPECT_EQ(std::tuple(header.poc, header.obrat), std::tuple(1000, Decimal(250000)));
    EXPECT_EQ(linesOf(books, header).sum(Kniha::Dal), 250000);

    const report::Report print(report::Document{"r0opisw", copiesOf(books, linesForCopy(books, header))});
    // With a single page, the checks below would say nothing about heads being repeated.
    ASSERT_GE(print.pageCount(), 2);
    QString all;
    for (int page = 1; page <= print.pageCount(); ++page) {
        const QString sheet = print.text(page);
        EXPECT_TRUE(sheet.contains("Účet | Název účtu")) << page;
        EXPECT_TRUE(sheet.contains(QString("Strana %1 / %2").arg(page).arg(print.pageCount()))) << page;
        all += sheet;
    }
    for (int each = 1; each <= 1000; ++each)
        EXPECT_EQ(all.count(text(each) + " | "), 1) << each;
    EXPECT_TRUE(print.text(print.pageCount()).contains("Celkem | 250 000,00 | 250 000,00"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::ledger

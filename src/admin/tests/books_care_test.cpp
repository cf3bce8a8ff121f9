/*
 * Tests the report card, which grades how well the registers agree with the ledger, and the
 * cleaning, which deletes postings and VAT records whose documents are gone. Some tests drive the
 * commands through the simulated user, checking grids, questions and printed text; others call the
 * rules directly and count what is left. They share the prepared books of the fixture, so most
 * expected figures trace back to its amounts. Tests that need a narrower state empty the tables
 * first and add their own rows.
 */
#include "admin/rules/integrity_report.h"
#include "admin/rules/journal_cleaning.h"
#include "admin/tests/books_care_fixture.h"
#include "framework/report/report.h"
#include "framework/ui/printing.h"
#include "support/core/files.h"
#include "support/ui/grid_user.h"

namespace obrix::admin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// "group|kind|name|register|waiting|waiting amount|ledger|journal|total|difference|grade" of each graded row.
QStringList cardOf(Books& books)
{
    QStringList rows;
    // Rows with nothing to grade are left out here, so the expected lists name just the desk and
    // the supplier account.
    for (const ReportCardRow& row : gradedRows(vysvedceni(books)))
        rows << QStringList{row.skupina,
                            row.druh,
                            row.nazev,
                            row.sbornik.toString(2),
                            QString::number(row.poco),
                            row.odlozeno.toString(2),
                            row.hk.toString(2),
                            row.hkf.toString(2),
                            row.celkem.toString(2),
                            row.rozdil.toString(2),
                            QString::number(row.znamka)}
                    .join('|');
    return rows;
}

TEST_F(BooksCare, CardComparesEachRegisterWithTheLedgerAndTheWaitingDocuments)
{
    // For the desk, 1,000 + 3,800 + 50 = 4,850 against 5,000 leaves 150. Its grade is 1, plus one
    // for a difference above 100 and one for a waiting document among only ten. The supplier row
    // has no difference, but its single invoice waits, hence 2.
    EXPECT_THAT(cardOf(books), ElementsAre("Pokladna|P1|Pokladna|5000,00|1|50,00|1000,00|3800,00|4850,00|150,00|3",
                                           "Dodavatelé|DF|D1,D2|2420,00|1|2420,00|0,00|0,00|2420,00|0,00|2"));
    EXPECT_EQ(vysvedceni(books).celkz, 3);
}

TEST_F(BooksCare, CleaningDeletesThePostingsOfGoneDocumentsAndTheCardImproves)
{
    run("cisti_hk").yes("P O Z O R");
    const test::GridUser grid(user);
    EXPECT_EQ(user.title(), "Vyčištění hlavní knihy");
    // Journal lines are listed before ledger lines. A journal line's label joins type, desk,
    // number and note; a ledger line's has the document's kind and number.
    EXPECT_THAT(grid.column("Doklad"), ElementsAre("PV-P1-7-Nájem", "PV-P1-7-Nájem", "kniha-OD-12", "kniha-OD-12"));
    EXPECT_THAT(grid.column("Účet"), ElementsAre("21100", "50100", "51800", "39500"));
    user.click("Vyčistit");
    EXPECT_EQ(user.title(), "DPH zrušených ostatních dokladů");
    EXPECT_THAT(grid.heads(),
                ElementsAre("Období", "Č.dokladu", "Popis dokladu", "Základ 14%", "Daň 14%", "Základ 20%", "Daň 20%"));
    EXPECT_THAT(grid.rows(), ElementsAre("2012/03|12|Nákup|0,00|0,00|1 000,00|200,00"));
    // Leaving this second form keeps the VAT record, but the four lines deleted by the first form
    // stay deleted.
    user.click("Zpět beze změn").finish();

    // Four of six journal lines remain, among them the two without a document ID, which the key
    // P1, 2012/03, 2 ties to a live document. The ledger keeps its opening line.
    EXPECT_EQ(books.hlaknif.all().count(), 4);
    EXPECT_EQ(books.kniha.all().count(), 1);
    EXPECT_EQ(books.dane_id.all().count(), 1);
    // Without the 150.00 credit the journal gives 3,950, so 1,000 + 3,950 + 50 meets the balance
    // of 5,000. The grade stays at 2 for the waiting document.
    EXPECT_THAT(cardOf(books), ElementsAre("Pokladna|P1|Pokladna|5000,00|1|50,00|1000,00|3950,00|5000,00|0,00|2",
                                           "Dodavatelé|DF|D1,D2|2420,00|1|2420,00|0,00|0,00|2420,00|0,00|2"));
    EXPECT_EQ(vysvedceni(books).celkz, 2);
}

TEST_F(BooksCare, CleaningKeepsALineWhoseDocumentCameBackAndAsksFirst)
{
    run("cisti_hk").no("P O Z O R").ok("Akce byla ukončena.").finish();
    const std::vector<OrphanLine> listed = orphanLines(books);
    ASSERT_EQ(listed.size(), 4);
    books.pokladna.append({.id = "PGONE7", .obdpo = Period(2012, 3), .cvupo = 7, .oznpo = "P1", .zrupo = true});
    // The list was made before the document came back, so deletion has to judge each line again:
    // the two lines of PGONE7 stay and the two ledger lines of OD 12 go.
    EXPECT_EQ(deleteOrphanLines(books, listed), 2);
    EXPECT_EQ(books.hlaknif.all().count(), 6);
    EXPECT_TRUE(orphanVatRecords(books).size() == 1 && deleteOrphanVatRecords(books, orphanVatRecords(books)) == 1);
}

TEST_F(BooksCare, OrphanRuleFollowsTheLinesTypeAndItsCounterDocument)
{
    books.hlaknif.zap();
    books.kniha.zap();
    books.dane_id.zap();
    // This one item serves two cases: account 1 finds it by ID, account 9 by bank account, period
    // and number.
    books.platby.append({.id = "BLIVE", .obdpl = Period(2012, 3), .banpl = "B1", .cvupl = 1001, .caspl = 100});
    const Period march(2012, 3);
    struct Case {
        Hlaknif line;
        bool orphan;
    };
    // The account doubles as the case's number, so the list of orphan accounts below tells which
    // cases were judged orphans.
    const std::vector<Case> cases{
        // A bank line is judged by its item alone, even when the invoice that it pays is gone.
        {{.ucet = 1, .dtyp = "BP", .did = "BLIVE", .styp = "FO", .sid = "OGONE"}, false},
        {{.ucet = 2, .dtyp = "BP", .did = "BGONE"}, true},
        // A saldo line stands or falls with its invoice.
        {{.ucet = 3, .dtyp = "UC", .styp = "FD", .sid = "DINV3"}, false},
        {{.ucet = 4, .dtyp = "UC", .styp = "FO", .sid = "OGONE"}, true},
        {{.ucet = 5, .dtyp = "UC", .styp = "FD", .sdruh = "D1", .sobdobi = march, .sintcis = 3}, false},
        {{.ucet = 6}, true},
        {{.ucet = 7, .dtyp = "FD", .did = "DINV3"}, false},
        {{.ucet = 8, .dtyp = "PP", .ddruh = "P1", .dobdobi = march, .dintcis = 99}, true},
        // A bank line written before items had IDs is found by the item's key.
        {{.ucet = 9, .dtyp = "BP", .ddruh = "B1", .dobdobi = march, .dintcis = 1001}, false},
        {{.ucet = 10, .dtyp = "BP", .ddruh = "B1", .dobdobi = march, .dintcis = 1002}, true},
    };
    for (const Case& each : cases)
        books.hlaknif.append(each.line);
    const auto orphans = [&] {
        QStringList accounts;
        for (const OrphanLine& line : orphanLines(books))
            accounts << QString::number(line.ucet);
        return accounts;
    };
    EXPECT_THAT(orphans(), ElementsAre("2", "4", "6", "8", "10"));

    // In books kept before documents had IDs a line's key may be wrong; its document may still be there.
    books.pokladna.append({.obdpo = march, .cvupo = 1, .oznpo = "P1", .caspop = 10});
    const std::vector<OrphanLine> listed = orphanLines(books);
    EXPECT_THAT(orphans(), ElementsAre("2", "4", "6", "10"));
    EXPECT_EQ(deleteOrphanLines(books, listed), 4);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 8).count(), 1);
}

TEST_F(BooksCare, CleaningFindsEveryLineOfManyGoneDocuments)
{
    books.hlaknif.zap();
    books.kniha.zap();
    constexpr int gone = 1200;
    books.transaction([&] {
        for (int document = 0; document < gone; ++document) {
            // Each gone document has a line of its own type, and one of an invoice's type beside it.
            const QString id = "GONE" + QString::number(document);
            journal({.ucet = document, .dtyp = "PP", .dintcis = document, .did = id});
            journal({.ucet = document, .dtyp = "FO", .dintcis = document, .did = id});
            // A live line after each pair keeps the orphans from lying side by side. Of 3 x 1,200
            // lines, 2,400 must go and 1,200 stay.
            journal({.ucet = 21100, .md = 1, .dtyp = "PP", .dintcis = 1, .did = "PLIVE1"});
        }
    });
    const std::vector<OrphanLine> listed = orphanLines(books);
    ASSERT_EQ(listed.size(), 2 * gone);
    // With the ledger emptied, all record numbers come from one table and can be compared; the
    // strict order also rules out a line listed twice.
    for (int at = 1; at < std::ssize(listed); ++at)
        EXPECT_LT(listed[at - 1].zaznam, listed[at].zaznam) << "in record order";
    EXPECT_EQ(deleteOrphanLines(books, listed), 2 * gone);
    EXPECT_EQ(books.hlaknif.all().count(), gone);
}

TEST_F(BooksCare, CardIsPrintedWithItsGrades)
{
    const QString text = run("t0test").yes("Přejete si vystavit vysvědčení ?").printed();
    EXPECT_THAT(text.toStdString(), HasSubstr("Vysvědčení"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Období 2012/03"));
    EXPECT_THAT(text.toStdString(), HasSubstr("D1,D2"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Celkový prospěch: 3"));
    user.finish();

    const QString pdf = startFolder / "vysvedceni.pdf";
    const ReportCard card = vysvedceni(books);
    ui::exportReport(books,
                     {.layout = "r0vysved",
                      .rows = Dataset::of(gradedRows(card)),
                      .values = {{"celkz", card.celkz}, {"qqobd", card.qqobd}, {"qqrok", card.qqobd.year()}}},
                     pdf);
    // The layout option keeps a table row on one text line, which the last pattern needs to find
    // the difference 150,00 and the grade 3 side by side.
    const QString read = test::runProgram("pdftotext", {"-layout", pdf, "-"});
    EXPECT_THAT(read.toStdString(), testing::ContainsRegex("Celkový prospěch: 3"));
    EXPECT_THAT(read.toStdString(), testing::ContainsRegex("150,00 +3"));
}

TEST_F(BooksCare, CardPrintsEachGroupOnceThoughAnUnknownAccountComesLast)
{
    test::addInvoice(books, {.id = "OINV5", .sbofa = 5, .drufa = "OF", .smefa = "O", .zbyfa = 100, .anufa = 31100});
    // The supplier account of no invoice type gets its row after the customers' rows.
    test::addInvoice(books, {.id = "DINV4", .sbofa = 4, .drufa = "D9", .smefa = "D", .zbyfa = 300, .anufa = 32500});
    const QString text = run("t0test").yes("Přejete si vystavit vysvědčení ?").printed();
    user.finish();
    EXPECT_EQ(text.count("Dodavatelé"), 1) << text.toStdString();
    QStringList printed;
    for (const ReportCardRow& row : gradedRows(vysvedceni(books)))
        printed << row.skupina + "|" + row.nazev.trimmed();
    // No invoice type has account 32500, so its row shows question marks for a name, yet it must
    // stand with the suppliers or their heading would print twice.
    EXPECT_THAT(printed,
                ElementsAre("Pokladna|Pokladna", "Dodavatelé|D1,D2", "Dodavatelé|??????????", "Odběratelé|OF"));
}

TEST_F(BooksCare, DifferencesAndWaitingDocumentsAddGrades)
{
    struct Case {
        Decimal balance;
        int waiting;
        int grade;
    };
    // Of twenty items more than one waiting is too many; differences count above 100, 1,000 and 100,000.
    for (const Case& each :
         {Case{100, 0, 1}, Case{Decimal::fromScaled(10001, 2), 0, 2}, Case{1001, 1, 3}, Case{150000, 2, 5}}) {
        books.transaction([&] {
            books.platby.zap();
            // The first items up to the waiting count are unposted. They carry no remainder, so
            // they affect the grade by their number and not the difference.
            for (int item = 1; item <= 20; ++item)
                books.platby.append(
                    {.id = "B" + QString::number(item), .banpl = "B1", .cvupl = item, .zrupl = item > each.waiting});
            books.uctyb.edit(*books.uctyb.find(Uctyb::Druuc == "B1"),
                             [&](Uctyb& account) { account.zustuc = each.balance; });
        });
        const ReportCard card = vysvedceni(books);
        const auto bank = std::ranges::find(card.rows, QString("Banka"), &ReportCardRow::skupina);
        ASSERT_NE(bank, card.rows.end());
        // For example, 150,000 passes all three limits and two of twenty items wait: 1 + 3 + 1 =
        // 5. With 1,001 two limits are passed and a single waiting item is tolerated, giving 3;
        // exactly 100 still earns 1.
        EXPECT_EQ(bank->znamka, each.grade) << each.balance.toString(2).toStdString() << " " << each.waiting;
    }
}

TEST_F(BooksCare, BooksWithNothingToGradeGetTheBestGrade)
{
    books.transaction([&] {
        for (auto table : std::initializer_list<AnyTable>{books.pokladna, books.faktury, books.hlaknif, books.kniha})
            table.zap();
        // The balance is kept in the desk's own row, so emptying the documents does not clear it;
        // left at 5,000 it would be a difference to grade.
        books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = 0; });
    });
    const ReportCard card = vysvedceni(books);
    EXPECT_TRUE(gradedRows(card).empty());
    EXPECT_EQ(card.celkz, 1);
}

} // namespace
} // namespace obrix::admin

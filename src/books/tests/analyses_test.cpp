/*
 * Drives the analyses of the books as a simulated user, who opens a command, fills in its
 * conditions, presses buttons and reads the print, the grid or the saved workbook. The fixtures
 * build on one another: a posted sample year comes first, then marked ledger lines, a list of an
 * account's movements, its inventory, and separately the books of an earlier year with cost
 * reports on top. Expected texts therefore rest on the sample postings plus what a test appends
 * before it opens a command. Some tests call the calculations directly, and some use a second
 * workstation on the same books to change lines behind an open list.
 */
#include "books/commands.h"
#include "books/forms/chart.h"
#include "books/rules/amount_search.h"
#include "books/rules/costs.h"
#include "books/rules/graphs.h"
#include "books/rules/history.h"
#include "books/rules/indicator_groups.h"
#include "books/rules/inventory.h"
#include "books/rules/job_costs.h"
#include "books/rules/monthly_export.h"
#include "books/rules/movements.h"
#include "books/rules/statistics.h"
#include "books/tests/painted_texts.h"
#include "framework/formats/code_page.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "masterdata/rules/company_layouts.h"
#include "support/books/sample_year.h"
#include "support/core/files.h"
#include "support/ui/grid_user.h"
#include "support/ui/screen_text.h"
#include "support/ui/user.h"

#include <QFrame>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

namespace obrix::books {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A journal line's note, pairing mark and paired tick, as they are stored now.
QString noteAndMark(Books& books, const Kniha& line)
{
    // The row is read again by its record number, because the argument is the copy returned when
    // the line was appended and shows no change made later, whether by the user or by another
    // station.
    const Kniha row = books.kniha.read(line.recno);
    return row.pozn + '|' + row.sparzn.trimmed() + '|' + (row.sparid ? "ANO" : "NE");
}

class Analyses : public test::FormTest {
public:
    // The sample year is posted before each test body runs. GoogleTest builds a new fixture for
    // each test, so lines that one test appends are not there in the next.
    Analyses() { test::postSampleYear(*this); }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    /// The printed lines that show an amount, without the heading, the column heads and the totals.
    QStringList printedLines()
    {
        QStringList lines;
        // Printed amounts have no-break spaces between their thousands. They become plain spaces,
        // so that expected lines can be typed as 10 400,00. A comma followed by two digits is what
        // marks a line with an amount; a line with none, such as one of zero on both sides, is
        // therefore left out here.
        for (const QString& line : user.printed().replace(QChar::Nbsp, ' ').split('\n'))
            if (line.contains(QRegularExpression(",\\d\\d")) && !line.startsWith("Celkem") && !line.contains("Částka"))
                lines << line;
        return lines;
    }

    void postToLedger(int account, const Decimal& md, const Decimal& dal, const QString& text)
    {
        // All these lines share kind OD, number 7 and March 2012, so they print as one document,
        // OD-OD-7. A call posts one line and not a balanced pair, which lets a test put a single
        // amount on one side of an account.
        books.kniha.append({.ddruh = "OD",
                            .doklad = 7,
                            .obdobi = Period(201203),
                            .ucet = account,
                            .md = md,
                            .dal = dal,
                            .pozn = text});
    }
};

TEST_F(Analyses, AmountSearchPrintsEachRunOfAMatchWhole)
{
    struct Case {
        const char* amount;
        const char* tolerance;
        const char* side;
        QStringList lines;
    };
    // The amount is sought on the side chosen, yet the lines that belong to the match are printed
    // with it: 10 400 on the debit side brings the tax of 2 080 and the total of 12 480 on the
    // other lines of that invoice. The same amount sought on the credit side finds nothing.
    const Case cases[] = {
        {"10400",
         "0",
         "Má dáti",
         {"FD-01-1 | 29.02.2012 | 2012/02 | 51800 | 102 | AB002 | Faktura | 10 400,00",
          "FD-01-1 | 29.02.2012 | 2012/02 | 34300 | Faktura | 2 080,00",
          "FD-01-1 | 29.02.2012 | 2012/02 | 32100 | Faktura | 12 480,00"}},
        {"10400", "0", "Dal", {}},
        {"36000",
         "0",
         "Dal",
         {"BP-KB-2001 | 29.02.2012 | 2012/02 | 22100 | Úhrada | 36 000,00",
          "BP-KB-2001 | 29.02.2012 | 2012/02 | 31100 | Úhrada | 36 000,00"}},
        {"2500",
         "0",
         "Vše",
         {"OD-OD-1 | 2012/03 | 55100 | 101 | Odpisy | 2 500,00", "OD-OD-1 | 2012/03 | 08200 | Odpisy | 2 500,00"}},
        {"1000",
         "1",
         "Vše",
         {"OD-OD-7 | 2012/03 | 54800 | Drobné | 999,00", "OD-OD-7 | 2012/03 | 54800 | Drobné | 3,00",
          "OD-OD-7 | 2012/03 | 54800 | Větší | 1 001,00"}},
    };
    // These five lines surround 1 000 with a tolerance of 1. The ends 999,00 and 1 001,00 match,
    // while 998,99 and 1 001,01 miss by a hundredth. The 3,00 is no match by itself, but it
    // follows the 999,00 with the same text and is printed along with it. The unmatched lines stay
    // out although they carry the same document number. None of the amounts comes near those of
    // the earlier cases.
    postToLedger(54800, Decimal::fromScaled(99899, 2), {}, "Menší");
    postToLedger(54800, Decimal(999), {}, "Drobné");
    postToLedger(54800, Decimal(3), {}, "Drobné");
    postToLedger(54800, {}, Decimal::fromScaled(100101, 2), "Jiné");
    postToLedger(54800, Decimal(1001), {}, "Větší");
    for (const Case& c : cases) {
        run("t1pohyb").fill("Zadejte hledanou částku:", c.amount).fill("+ / - toleranci:", c.tolerance).click(c.side);
        user.click("tisk");
        EXPECT_EQ(printedLines(), c.lines) << c.amount << ' ' << c.side;
        user.finish();
    }
}

TEST_F(Analyses, AmountSearchKeepsToItsPeriods)
{
    // The January invoice and its payment in February are both 36 000, so a range that ends in
    // January has to print the three lines of the invoice and none of the payment. The range
    // begins with 2012/00, the period of the opening balances.
    run("t1pohyb").fill("Období:", "201200").enter("201201").fill("Zadejte hledanou částku:", "36000");
    EXPECT_EQ(user.title(), "Hledání částky v hlavní knize - hosp.rok 2012/01 - 2012/12");
    user.click("tisk");
    EXPECT_THAT(printedLines(),
                ElementsAre("FO-01-1 | 31.01.2012 | 2012/01 | 31100 | Faktura | 36 000,00",
                            "FO-01-1 | 31.01.2012 | 2012/01 | 60200 | 101 | AB001 | Faktura | 30 000,00",
                            "FO-01-1 | 31.01.2012 | 2012/01 | 34300 | Faktura | 6 000,00"));
    user.finish();
    // Leaving with konec must print nothing, even though the conditions are filled in. The number
    // of layouts printed so far is therefore compared before and after.
    const qsizetype printed = user.paper.layouts.size();
    run("t1pohyb").fill("Zadejte hledanou částku:", "999").fill("+ / - toleranci:", "0").click("konec");
    user.finish();
    EXPECT_EQ(user.paper.layouts.size(), printed);
}

TEST_F(Analyses, AmountSearchTellsHowFarItHasRead)
{
    AmountConditions conditions(books);
    conditions.qqood = Period(201200);
    conditions.cas1 = 36000;
    std::vector<std::pair<qint64, qint64>> reports;
    const auto found = searchAmount(books, conditions,
                                    Progress([&](qint64 done, qint64 total) { reports.emplace_back(done, total); }));
    // The five are the three lines of the January invoice and the two of its payment in February.
    EXPECT_EQ(found.size(), 5);
    // Progress runs over the ledger and the journal on one scale: the total is the rows of both
    // tables together, not starting again at the second. At least three reports are wanted, so
    // that something is told between the first, at 0, and the last, at the total.
    const qint64 total = books.kniha.all().count() + books.hlaknif.all().count();
    ASSERT_GE(reports.size(), 3);
    using Report = std::pair<qint64, qint64>;
    EXPECT_EQ(reports.front(), Report(0, total));
    EXPECT_EQ(reports.back(), Report(total, total));
    // Pairs compare by their first member first, so sorted reports mean that the rows read so far
    // do not go back when the search moves on to the other table.
    EXPECT_TRUE(std::ranges::is_sorted(reports));
}

TEST_F(Analyses, MonthlyExportLogsAPeriodWithoutAColumnUnderNoProgram)
{
    // A year from July holds the period 2012/00, which has no column of its own.
    station.urokp = Period(2011, 0);
    station.urok1 = Period(2011, 7);
    station.urok2 = Period(2012, 6);
    // The amount falls in the period without a column. The export still has to succeed, which the
    // next line asserts, and the period is told in the log alone.
    books.kniha.append({.ddruh = "OD", .doklad = 7, .obdobi = Period(2012, 0), .ucet = 54800, .md = Decimal(5)});
    ASSERT_TRUE(monthlyBalances(books, {}));
    // The log has to be decoded before it is compared, since the expected message contains Czech
    // letters.
    const QString log = formats::decode(test::readFile(startFolder / "chyby.!!!"));
    EXPECT_TRUE(log.contains("EXPORTY - chyba v přiřazení období PROGRAM: Hlášení nepředáno")) << log.toStdString();
}

TEST_F(Analyses, AgreementPairsEachAmountWithTheFirstLaterOpposite)
{
    // The first column is a line's number and the last one the number of its partner: 1 names 2
    // and 2 names 1. The March invoice has no opposite amount, so its row ends with the amount,
    // and it is the one row left when just the differences are printed.
    run("t2pohyb").fill("Synt.účet:", "311").click("tisk");
    EXPECT_THAT(printedLines(), ElementsAre("1 | FO-01-1 | 2012/01 | 31100 | Faktura | 36 000,00 | 2",
                                            "2 | BP-KB-2001 | 2012/02 | 31100 | Úhrada | 36 000,00 | 1",
                                            "3 | FO-01-2 | 2012/03 | 31100 | Faktura | 14 880,00"));
    user.finish();
    run("t2pohyb").fill("Synt.účet:", "311").click("Rozdíly").click("tisk");
    EXPECT_THAT(printedLines(), ElementsAre("3 | FO-01-2 | 2012/03 | 31100 | Faktura | 14 880,00"));
    user.finish();

    // Line a takes c, the first later credit of 100. Line b then passes over c, which is taken,
    // and d, which differs by a hundredth, and takes e, although e is on another analytic account
    // of the same synthetic one. The zero lines f and g pair with each other. That leaves d as the
    // sole difference.
    postToLedger(31500, Decimal(100), {}, "a");
    postToLedger(31500, Decimal(100), {}, "b");
    postToLedger(31500, {}, Decimal(100), "c");
    postToLedger(31500, {}, Decimal::fromScaled(10001, 2), "d");
    postToLedger(31510, {}, Decimal(100), "e");
    postToLedger(31510, {}, {}, "f");
    postToLedger(31510, {}, {}, "g");
    run("t2pohyb").fill("Synt.účet:", "315").click("tisk");
    // The rows are picked by document here and not by amount: the zero lines f and g print no
    // amount, so printedLines would lose them.
    EXPECT_THAT(
        user.printed().replace(QChar::Nbsp, ' ').split('\n').filter("OD-OD-7"),
        ElementsAre("1 | OD-OD-7 | 2012/03 | 31500 | a | 100,00 | 3", "2 | OD-OD-7 | 2012/03 | 31500 | b | 100,00 | 5",
                    "3 | OD-OD-7 | 2012/03 | 31500 | c | 100,00 | 1", "4 | OD-OD-7 | 2012/03 | 31500 | d | 100,01",
                    "5 | OD-OD-7 | 2012/03 | 31510 | e | 100,00 | 2", "6 | OD-OD-7 | 2012/03 | 31510 | f | 7",
                    "7 | OD-OD-7 | 2012/03 | 31510 | g | 6"));
    user.finish();
    run("t2pohyb").fill("Synt.účet:", "315").click("Rozdíly").click("tisk");
    EXPECT_THAT(printedLines(), ElementsAre("4 | OD-OD-7 | 2012/03 | 31500 | d | 100,01"));
    user.finish();
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class Pairing : public Analyses {
public:
    /// Each journal line of the account as "text|mark|paired".
    QStringList marksOf(int account)
    {
        QStringList marks;
        // This reads the journal table alone and skips exported lines. Lines that a test appends
        // to the ledger table, as markLedger does, do not appear here and have to be checked
        // through the ledger.
        books.hlaknif.where(Hlaknif::Ucet == account && !Hlaknif::Export).forEach([&](const Hlaknif& line) {
            marks << line.pozn + '|' + line.sparzn.trimmed() + '|' + (line.sparid ? "ANO" : "NE");
        });
        return marks;
    }

    Kniha markLedger(int account, const Decimal& md, const Decimal& dal, const QString& mark,
                     Period period = Period(201203))
    {
        // The mark is also stored as the note, which tells lines apart in a print. The appended
        // row is returned with its record number, so that a test can edit or remove this very line
        // from another station later. Number 8 keeps the lines apart from those of postToLedger.
        return books.kniha.append({.ddruh = "OD",
                                   .doklad = 8,
                                   .obdobi = period,
                                   .ucet = account,
                                   .md = md,
                                   .dal = dal,
                                   .pozn = mark,
                                   .sparzn = mark});
    }
};

TEST_F(Pairing, MarksGoIntoTheBooksAndBalancedMarksPair)
{
    run("t3pohyb").fill("Synt.účet:", "311").click("vyber");
    test::GridUser grid(user);
    EXPECT_THAT(grid.column("Doklad"), ElementsAre("FO-01-1", "BP-KB-2/1", "FO-01-2"));
    // A mark is in the books as soon as its cell is left, before any pairing, and letters are
    // stored as capitals: x2 becomes X2.
    grid.fill(0, "Spár.znak", "1");
    grid.fill(1, "Spár.znak", "1");
    grid.fill(2, "Spár.znak", "x2");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|NE", "Úhrada|1|NE", "Faktura|X2|NE"));
    // Mark 1 joins a debit and a credit of 36 000, so both lines are ticked and leave the list of
    // unpaired ones. X2 stands on one line of 14 880 with nothing against it and stays.
    user.click("sparování");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|ANO", "Úhrada|1|ANO", "Faktura|X2|NE"));
    EXPECT_THAT(grid.column("Doklad"), ElementsAre("FO-01-2"));

    // By keyboard: the current mark stamped with Ctrl+Enter, the flag ticked with Space.
    user.fill("Spár. znak:", "b7");
    grid.click(0, "Spár.znak");
    user.press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|B7|NE");
    user.fill("Spár. znak:", "c3");
    grid.shiftClick(0, "Spár.znak");
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|C3|NE");
    user.fill("Spár. znak:", "b7");
    grid.shiftClick(0, "Spár.znak");
    // The plain click just makes the cell current, Tab moves on to the flag and Space ticks it. A
    // tick by hand needs no balance, so this single line counts as paired and the list of unpaired
    // lines becomes empty.
    grid.click(0, "Spár.znak");
    user.press(Qt::Key_Tab).press(Qt::Key_Space);
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|B7|ANO");
    EXPECT_EQ(grid.count(), 0);
    // With the restriction off all three lines show again. Space then takes the tick back and
    // leaves the mark B7 in place, which gives the export below exactly one unpaired line.
    user.tick("Jen nespárované", false);
    EXPECT_EQ(grid.count(), 3);
    grid.click(2, "Spár.znak");
    user.press(Qt::Key_Tab).press(Qt::Key_Space);
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|B7|NE");

    const QString file = startFolder / "nesparovane.xls";
    user.click("Exportovat nespárované položky do souboru XLS").pick(file).ok("Byl vytvořen soubor:  " + file);
    const QStringList sheet = test::rowsOfWorkbook(file);
    // The two rows are the column heads and the invoice of 14 880, the one line still unpaired.
    EXPECT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet.value(0), "OBDOBI|UCET|STR|MD|DAL|SPARZN|POZN|POZN2|VARS|VARS2|KLIC");
    EXPECT_TRUE(sheet.value(1).startsWith("201203|31100|0|14880|0|B7|")) << sheet.value(1);
    user.click("konec").click("konec").finish();
}

TEST_F(Pairing, OnlyMarksThatBalanceWithinAWholeCrownPair)
{
    // Mark A differs by 100 - 99,01 = 0,99 and pairs. Mark B differs by 100 - 99 = 1,00, which is
    // already too much, so the difference has to stay below one crown. The two lines without a
    // mark balance exactly, yet a blank mark pairs nothing.
    markLedger(39500, Decimal(100), {}, "A");
    markLedger(39500, {}, Decimal::fromScaled(9901, 2), "A");
    markLedger(39510, Decimal(100), {}, "B");
    markLedger(39510, {}, Decimal(99), "B");
    markLedger(39500, Decimal(5), {}, "");
    markLedger(39500, {}, Decimal(5), "");
    run("t3pohyb").fill("Synt.účet:", "395").click("vyber").click("sparování");
    test::GridUser grid(user);
    EXPECT_THAT(grid.column("Spár.znak"), ElementsAre("B", "B", "", ""));
    EXPECT_EQ(books.kniha.where(Kniha::Sparid).count(), 2);
    user.click("součty");
    // The sums cover the lines still unpaired: the blank mark with 5 against 5 and B with 100
    // against 99. The total of 105 against 104 shows that the paired lines of A are not in it.
    EXPECT_THAT(user.printed().replace(QChar::Nbsp, ' ').split('\n').filter(",00 | "),
                ElementsAre("39500 | 5,00 | 5,00 | 0,00", "B | 39510 | 100,00 | 99,00 | 1,00",
                            "Celkem | 105,00 | 104,00 | 1,00"));
    // An asterisk stands for every mark, so the print holds all six appended lines, paired and
    // blank ones included.
    user.fill("Spár. znak:", "*").click("znak");
    EXPECT_THAT(user.printed().split('\n').filter("OD-OD-8"), testing::SizeIs(6));
    user.click("konec").click("konec").finish();
}

TEST_F(Pairing, BalancedMarksAreThoseStoredWhenPairing)
{
    // When the list opens, A balances with 100 against 100, while D has a debit of 30 and its
    // counterpart has no mark yet. The returned rows are kept because the second station needs
    // them to find these lines.
    markLedger(39500, Decimal(100), {}, "A");
    const Kniha moved = markLedger(39500, {}, Decimal(100), "A");
    markLedger(39500, Decimal(30), {}, "D");
    const Kniha marked = markLedger(39500, {}, Decimal(30), "");
    run("t3pohyb").fill("Synt.účet:", "395").click("vyber");

    // Another station moves a line out of A and completes D while the grid shows the marks of its selection.
    test::Workstation second(*this);
    // After the two edits A has one side only and D balances with 30 against 30. Pairing by the
    // marks in the open grid would tick A and miss D, so the result tells which marks were used.
    second.books.kniha.edit(moved, [](Kniha& line) { line.sparzn = "C"; });
    second.books.kniha.edit(marked, [](Kniha& line) { line.sparzn = "D"; });
    user.click("sparování");
    std::vector<Decimal> paired;
    // Debit less credit gives each paired line a sign: 30 and -30 are the two sides of D, in the
    // order in which they were appended.
    for (const Kniha& line : books.kniha.where(Kniha::Sparid).rows())
        paired.push_back(line.md - line.dal);
    EXPECT_THAT(paired, ElementsAre(Decimal(30), Decimal(-30)));
    test::GridUser grid(user);
    // What remains is read again from the books: the grid now shows C, the mark set by the other
    // station, and no longer the one it was opened with.
    EXPECT_THAT(grid.column("Spár.znak"), ElementsAre("A", "C"));
    user.click("konec").click("konec").finish();
}

TEST_F(Pairing, BalancedMarksAreSummedFromTheAmountsStoredWhenPairing)
{
    markLedger(39500, Decimal(100), {}, "A");
    const Kniha corrected = markLedger(39500, {}, Decimal(100), "A");
    markLedger(39500, Decimal(30), {}, "D");
    const Kniha completed = markLedger(39500, {}, Decimal(20), "D");
    run("t3pohyb").fill("Synt.účet:", "395").click("vyber");

    // Another station corrects the amounts of a line of each mark while the grid shows those of its selection.
    test::Workstation second(*this);
    // The marks stay as they are and the amounts change: A goes from 100 against 100 to 100
    // against 150, and D from 30 against 20 to 30 against 30. Sums taken from the grid would pair
    // A instead of D.
    second.books.kniha.edit(corrected, [](Kniha& line) { line.dal = Decimal(150); });
    second.books.kniha.edit(completed, [](Kniha& line) { line.dal = Decimal(30); });
    user.click("sparování");
    std::vector<Decimal> paired;
    for (const Kniha& line : books.kniha.where(Kniha::Sparid).rows())
        paired.push_back(line.md - line.dal);
    EXPECT_THAT(paired, ElementsAre(Decimal(30), Decimal(-30)));
    test::GridUser grid(user);
    // The two lines left are those of A. The credit of 150,00 shows that the list was filled anew
    // after pairing.
    EXPECT_THAT(grid.column("Dal"), ElementsAre("0,00", "150,00"));
    user.click("konec").click("konec").finish();
}

TEST_F(Pairing, OverviewOrdersMarksByTheirNumberAndSumsWhatCameBefore)
{
    // The marks are appended in text order, which would keep 12 before 9. The overview puts 9
    // before 12, as numbers, and A1, which does not start with a digit, before both.
    markLedger(39500, Decimal(7), {}, "12", Period(201201));
    markLedger(39500, Decimal(3), {}, "12", Period(201202));
    markLedger(39500, {}, Decimal(10), "12");
    markLedger(39500, Decimal(4), {}, "9");
    markLedger(39500, Decimal(2), {}, "A1");
    run("t3pohyb").fill("Období:", "201202").enter("201203").fill("Synt.účet:", "395").click(" opis");
    user.yes("Vytisknout pohyby na účtech podle spárovacích znaků ?");
    const QStringList lines = user.printed().replace(QChar::Nbsp, ' ').split('\n');
    // The range starts in February, so the 7,00 of January comes as one sum carried into 2012/02.
    // The last column runs on from it: 7 + 3 = 10, then 10 - 10 = 0. Marks without earlier lines
    // get no such row.
    EXPECT_THAT(lines.filter(QRegularExpression("^(Spárovací znak|Poč|2012)")),
                ElementsAre("Spárovací znak A1", "2012/03 | OD-OD-8 | 39500 | A1 | 2,00 | 2,00", "Spárovací znak 9",
                            "2012/03 | OD-OD-8 | 39500 | 9 | 4,00 | 4,00", "Spárovací znak 12",
                            "Poč. měs. 2012/02 | 7,00 | 7,00", "2012/02 | OD-OD-8 | 39500 | 12 | 3,00 | 10,00",
                            "2012/03 | OD-OD-8 | 39500 | 12 | 10,00 | 0,00"));
    user.click("konec").finish();
}

TEST_F(Pairing, AMarkGoesOnlyIntoTheLineAsItIsStoredNow)
{
    const Kniha line = markLedger(39500, Decimal(100), {}, "");
    markLedger(39500, {}, Decimal(100), "");
    const auto stored = [&] { return noteAndMark(books, line); };
    const auto open = [&] { run("t3pohyb").fill("Synt.účet:", "395").click("vyber"); };
    test::Workstation second(*this);
    test::GridUser grid(user);
    open();
    // The note changes after the list was opened. Filling in the mark must write that field alone:
    // writing back the whole row as the grid holds it would undo the other station's note.
    second.books.kniha.edit(line, [](Kniha& row) { row.pozn = "Oprava"; });
    grid.fill(0, "Spár.znak", "A");
    EXPECT_EQ(stored(), "Oprava|A|NE");
    user.click("konec").click("konec").finish();

    // Each in a list of its own, since a refused cell keeps what was typed until the list is left.
    const std::function<void()> writes[] = {
        [&] { grid.fill(0, "Spár.znak", "B"); },
        [&] { user.fill("Spár. znak:", "C"), grid.shiftClick(0, "Spár.znak"); },
        [&] { grid.click(0, "Spár.znak").press(Qt::Key_Tab).press(Qt::Key_Space); },
    };
    for (const auto& write : writes) {
        open();
        // The line is deleted after the list is open and recalled at the end of the round, so that
        // the next way starts from an existing line. Since the refused writes must leave no trace,
        // the line still has mark A and no tick after all rounds.
        second.books.kniha.remove(line);
        write();
        // Escape leaves the list and one konec its conditions, where the first part of the test
        // needed konec twice.
        user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.").press(Qt::Key_Escape);
        user.click("konec").finish();
        second.books.kniha.recall(line.recno);
    }
    EXPECT_EQ(stored(), "Oprava|A|NE");
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class Movements : public Pairing {
public:
    // A code of three characters is taken as a synthetic account; a longer one needs the choice of
    // analytic accounts first, which makes its box the one to fill. The grid returned is the
    // fixture's own member, which works on whichever list the user has open.
    test::GridUser& choose(const QString& account, const QString& from, const QString& to)
    {
        run("pohyby_uct");
        EXPECT_EQ(user.title(), "Výběr pohybů na účtu - hosp.rok 2012/01 - 2012/12");
        if (account.size() == 3)
            user.fill("Synt.účet:", account);
        else
            user.click("Analytický účet").fill("Anal.účet:", account);
        user.fill("Období:", from).enter(to).click("vyber");
        return grid;
    }

    QStringList printedRows()
    {
        // The pattern is anchored to the start of a line and admits the movements of 2012, the sum
        // before the range, the turnover and the closing balance. Headings and column heads stay
        // out.
        return user.printed()
            .replace(QChar::Nbsp, ' ')
            .split('\n')
            .filter(QRegularExpression("^(2012|Pohyby před|Obrat|Konečný)"));
    }

    test::GridUser grid{user};
};

TEST_F(Movements, MarksOfPairedLinesHold)
{
    choose("31100", "201201", "201203");
    EXPECT_EQ(user.title(), "Pohyby na účtech");
    EXPECT_THAT(grid.column("Doklad"), ElementsAre("FO-01-1", "BP-KB-2/1", "FO-01-2"));
    // Marks 1 and 1 balance with 36 000 on each side and become paired. Mark 2 stands alone, which
    // leaves one line whose mark may still change and two whose marks may not.
    grid.fill(0, "Spár.znak", "1");
    grid.fill(1, "Spár.znak", "1");
    grid.fill(2, "Spár.znak", "2");
    user.click("spárovat");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|ANO", "Úhrada|1|ANO", "Faktura|2|NE"));
    grid.click(0, "Spár.znak");
    // The refused character must not stay in the cell either, which shows the stored mark again
    // after the message.
    user.type("3").press(Qt::Key_Return).ok("Nelze měnit spárovací znak u spárované položky.");
    EXPECT_EQ(grid.cell(0, "Spár.znak"), "1");
    user.fill("Spár.znak:", "9");
    // Both stamping gestures are refused on a paired line just as typing is. The comparison with
    // the books that follows shows that neither the 3 nor the 9 was stored before its message came
    // up.
    grid.doubleClick(1, "Spár.znak").ok("Nelze měnit spárovací znak u spárované položky.");
    grid.shiftClick(0, "Spár.znak").ok("Nelze měnit spárovací znak u spárované položky.");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|ANO", "Úhrada|1|ANO", "Faktura|2|NE"));
    // Shift+click stamps the current mark as the double click does; a plain click only moves there.
    grid.click(2, "Spár.znak");
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|2|NE");
    // The current cell is moved to another row first, so that the Shift+click has to stamp the row
    // under the mouse and not the row that was current.
    grid.click(0, "Spár.znak");
    grid.shiftClick(2, "Spár.znak");
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|9|NE");
    // Also on the box in which the cell is being edited.
    user.fill("Spár.znak:", "4");
    // The click opens the cell's editor, and the next line makes sure of it. The mouse event is
    // then sent to the widget with the focus, because the editor lies over the grid and would get
    // the real click.
    grid.click(2, "Spár.znak");
    ASSERT_TRUE(grid.typed().has_value());
    user.mouse(*grid.control().focusWidget(), {2, 2}, Qt::LeftButton, false, Qt::ShiftModifier);
    EXPECT_EQ(marksOf(31100).at(2), "Faktura|4|NE");
    // Mark 2 is put back, so that the bulk fill below starts from the same three marks as before.
    user.fill("Spár.znak:", "2");
    grid.shiftClick(2, "Spár.znak");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|ANO", "Úhrada|1|ANO", "Faktura|2|NE"));

    // The bulk fill gives the current mark to unpaired lines without one, and to no other.
    books.kniha.append(
        {.ddruh = "OD", .doklad = 9, .obdobi = Period(201203), .ucet = 31100, .md = 5, .pozn = "Doúčtování"});
    // The list is chosen anew to bring in the appended line. No mark has been entered since then,
    // and the fill leaves the line blank. Once 7 is entered it goes to that line alone, since the
    // others are paired or already marked. The line is checked in the ledger table, which marksOf
    // does not read.
    user.click("vybrat").click("vyber").click("Zapsat spárovací znak ke všem nespárovaným nevyplněným položkám");
    user.yes("Vyplnit spárovací znak ke všem nespárovaným a nevyplněným položkám ?");
    EXPECT_THAT(marksOf(31100), ElementsAre("Faktura|1|ANO", "Úhrada|1|ANO", "Faktura|2|NE"));
    EXPECT_EQ(books.kniha.find(Kniha::Doklad == 9)->sparzn, "");
    user.fill("Spár.znak:", "7").click("Zapsat spárovací znak ke všem nespárovaným nevyplněným položkám");
    user.yes("Vyplnit spárovací znak ke všem nespárovaným a nevyplněným položkám ?");
    EXPECT_EQ(books.kniha.find(Kniha::Doklad == 9)->sparzn, "7");
    EXPECT_THAT(grid.column("Spár.znak"), ElementsAre("1", "1", "2", "7"));
    user.tick("Zobrazit jen nespárované");
    EXPECT_THAT(grid.column("Spár.znak"), ElementsAre("2", "7"));
    user.click("zpět").finish();
}

TEST_F(Movements, AMarkGoesOnlyIntoTheLineAsItIsStoredNow)
{
    const Kniha line = markLedger(39500, Decimal(100), {}, "");
    markLedger(39500, {}, Decimal(100), "");
    const auto stored = [&] { return noteAndMark(books, line); };
    test::Workstation second(*this);
    choose("395", "201201", "201203");
    // As in the pairing list, the note written by the other station has to survive the mark typed
    // here, so just the mark may be stored.
    second.books.kniha.edit(line, [](Kniha& row) { row.pozn = "Oprava"; });
    grid.fill(0, "Spár.znak", "A");
    EXPECT_EQ(stored(), "Oprava|A|NE");
    user.click("zpět").finish();

    // This list stamps the current mark with a double click, where the pairing list is tried with
    // Shift+click. A single Escape leaves it and the command, so no button is pressed before
    // finish.
    const std::function<void()> writes[] = {
        [&] { grid.fill(0, "Spár.znak", "B"); },
        [&] { user.fill("Spár.znak:", "C"), grid.doubleClick(0, "Spár.znak"); },
        [&] { grid.click(0, "Spár.znak").press(Qt::Key_Tab).press(Qt::Key_Space); },
    };
    for (const auto& write : writes) {
        choose("395", "201201", "201203");
        second.books.kniha.remove(line);
        write();
        user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.").press(Qt::Key_Escape).finish();
        second.books.kniha.recall(line.recno);
    }
    EXPECT_EQ(stored(), "Oprava|A|NE");
}

TEST_F(Movements, FillingBlankMarksPassesOverALineDeletedMeanwhileWithoutAWord)
{
    const Kniha gone = markLedger(39500, Decimal(100), {}, "");
    const Kniha kept = markLedger(39500, {}, Decimal(100), "");
    test::Workstation second(*this);
    choose("395", "201201", "201203");
    // One of the two blank lines is deleted while the list still shows it. A single write to a
    // deleted line gives a message, but the bulk fill skips it and goes on to the next line.
    second.books.kniha.remove(gone);
    user.fill("Spár.znak:", "7").click("Zapsat spárovací znak ke všem nespárovaným nevyplněným položkám");
    user.yes("Vyplnit spárovací znak ke všem nespárovaným a nevyplněným položkám ?");
    // The title is still that of the list, so no message stands in front of it. The deleted line
    // can be read by its record number and has to be blank still, while the line that was kept has
    // the 7.
    EXPECT_EQ(user.title(), "Pohyby na účtech");
    EXPECT_EQ(std::pair(books.kniha.read(gone.recno).sparzn.trimmed(), books.kniha.read(kept.recno).sparzn.trimmed()),
              std::pair(QString(), QString("7")));
    user.click("zpět").finish();
}

TEST_F(Movements, BothListsOfMovementsKeepEachUsersColumns)
{
    // The two commands show the same kind of list but are reached differently: one has a choice of
    // its own, the other a form of conditions that stays open behind the list and needs a second
    // konec when closing.
    const auto open = [&](const QString& command) {
        if (command == "pohyby_uct")
            choose("311", "201201", "201212");
        else
            run("t3pohyb").fill("Synt.účet:", "311").click("vyber");
    };
    const auto close = [&](const QString& command) {
        user.click(command == "pohyby_uct" ? "zpět" : "konec");
        if (command != "pohyby_uct")
            user.click("konec");
        user.finish();
    };
    // The company's choice about the widths of the document browsers leaves these lists alone.
    configure([](Dod& company) { company.grid_sl = false; });
    // Column 1 is the document, next to the period in column 0.
    const auto widthOfDocument = [&] { return grid.control().view().columnWidth(1); };
    for (const QString command : {"pohyby_uct", "t3pohyb"}) {
        // User 1 widens one column and hides another. Closing and opening the command again builds
        // the list anew, so the width of 222 and the missing period have to come from what was
        // stored, not from a widget still alive.
        station.uz_cislo = 1;
        open(command);
        grid.control().view().setColumnWidth(1, 222);
        // The first click puts the focus into the list, where a right click on a head opens the chooser.
        grid.click(0, "Doklad");
        // The chooser stands on its first line, the period.
        grid.rightClickHead("Doklad").press(Qt::Key_Space).click("Potvrzení výběru sloupců pro zobrazení v mřížce");
        close(command);
        open(command);
        EXPECT_FALSE(grid.heads().contains("Období")) << command;
        EXPECT_EQ(widthOfDocument(), 222) << command;
        close(command);
        // The other user opens the same list and still has the period, so the choice is kept by
        // user. Going through both commands in this way shows that each list stores its columns.
        station.uz_cislo = 2;
        open(command);
        EXPECT_TRUE(grid.heads().contains("Období")) << command;
        close(command);
    }
}

TEST_F(Movements, EachLineTakesTheTextsOfItsDocumentInPeriodAndDocumentOrder)
{
    // The dates differ, so that a field taken from the wrong place shows up in the result. For the
    // internal document the day of the event becomes the document's date and the other one the
    // booking date.
    const QDate event(2012, 2, 3), receipt(2012, 2, 5), paid(2012, 2, 7), booked(2012, 2, 9);
    books.idoklady.append({.id = "I0000000901", .dat = booked, .datuskut = event});
    books.kniha.append({.did = "I0000000901", .doklad = 901, .obdobi = Period(201202), .ucet = 39501, .md = 1});
    books.kniha.append({.did = "I0000000900", .doklad = 900, .obdobi = Period(201202), .ucet = 39501, .md = 2});
    books.faktury.append({.id = "F0000000901",
                          .cisfa = 4711,
                          .prifa = receipt,
                          .ad1fa = "Řezník Čeněk",
                          .ad2fa = "Žluťoučký kůň",
                          .vars2 = "X-1"});
    books.pokladna.append(
        {.id = "P0000000901", .datpo = paid, .nazpo = "Tržba", .naz2po = "Ďábelské ódy", .cispo = 88});
    books.platby.append({.id = "B0000000901", .cispl = 99, .datpl = booked, .adrpl = "Úhrada"});
    // The invoice is appended second but lies in January, so it has to come out first. The bank
    // and cash lines of February follow, before the ledger lines of the same month.
    for (const auto& [type, id, period] : std::vector<std::tuple<QString, QString, int>>{
             {"BP", "B0000000901", 201202}, {"FO", "F0000000901", 201201}, {"PP", "P0000000901", 201202}})
        books.hlaknif.append({.obdobi = Period(period), .ucet = 39501, .md = 3, .dtyp = type, .did = id});
    MovementChoice choice(books);
    choice.qqood = Period(201201);
    choice.qqodo = Period(201212);
    choice.analytic = true;
    choice.analyticAccount = 39501;
    QStringList texts;
    // Each line becomes one string of its number, period, type, two payment symbols, two texts and
    // two dates, so that a single comparison covers order and content. Blank fields leave their
    // separators, as in the row of document 900.
    for (const PairingLine& line : movementLines(books, choice))
        texts << QStringList{QString::number(line.poradi),
                             line.obdobi.toString(),
                             line.dtyp,
                             QString::number(line.vars),
                             line.vars2,
                             line.pozn,
                             line.pozn2,
                             line.dat_dok.toString(Qt::ISODate),
                             line.dat_uct.toString(Qt::ISODate)}
                     .join('|');
    EXPECT_THAT(texts,
                ElementsAre("1|2012/01|FO|4711|X-1|Řezník Čeněk|Žluťoučký kůň|2012-02-05|",
                            "2|2012/02|BP|99||Úhrada||2012-02-09|", "3|2012/02|PP|88||Tržba|Ďábelské ódy|2012-02-07|",
                            "4|2012/02|OD|0|||||", "5|2012/02|OD|0||||2012-02-03|2012-02-09"));
}

TEST_F(Movements, PrintsWithTheSumsBeforeTheRangeOnlyInPeriodOrder)
{
    choose("311", "201202", "201203");
    EXPECT_THAT(grid.column("Doklad"), ElementsAre("BP-KB-2/1", "FO-01-2"));
    user.click("opis");
    // January lies before the range and comes in as one row of 36 000. The last column runs on
    // from it: 36 000 - 36 000 = 0, then 14 880. The turnover covers the range alone, while the
    // closing adds what came before: 36 000 + 14 880 = 50 880.
    EXPECT_THAT(printedRows(),
                ElementsAre("Pohyby před 2012/02 | 36 000,00 | 36 000,00",
                            "2012/02 | BP-KB-2/1 | 20.02.2012 | 31100 | 36 000,00 | 0,00",
                            "2012/03 | FO-01-2 | 10.03.2012 | 31100 | 14 880,00 | 14 880,00",
                            "Obrat | 14 880,00 | 36 000,00", "Konečný stav | 50 880,00 | 36 000,00 | 14 880,00"));
    // Sorted by the credit side, the lines are no longer in time order, so a running balance would
    // mean nothing. The print then has neither the balance nor the sums, and follows the order of
    // the grid: no credit first, then 36 000.
    grid.clickHead("Dal");
    user.click("opis");
    EXPECT_THAT(printedRows(), ElementsAre("2012/03 | FO-01-2 | 10.03.2012 | 31100 | 14 880,00",
                                           "2012/02 | BP-KB-2/1 | 20.02.2012 | 31100 | 36 000,00"));
    user.click("obd.");
    EXPECT_THAT(user.printed().replace(QChar::Nbsp, ' ').split('\n').filter("Celkem"),
                ElementsAre("Celkem | 14 880,00 | 36 000,00 | -21 120,00"));

    const QString file = startFolder / "pohyby.xls";
    user.click("xls").pick(file).ok("Data byla uložena do souboru " + file);
    const QStringList sheet = test::rowsOfWorkbook(file);
    // The file holds the heads and the two lines of the range, without the sum of January.
    EXPECT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet.value(0), "DOKLAD|OBDOBI|DAT_DOK|DAT_UCT|UCET|STR|ZAK|MD|DAL|POZN|POZN2|SPARZN|SPARID|VARS|VARS2");
    user.click("zpět").finish();
}

TEST_F(Movements, TheDialogGoesToTheAccountChosenAndChecksCodesButNotZeroAllCentresOrAPattern)
{
    // The codes are appended first, so that centre 101 and job AB001 are known when the dialog
    // looks them up.
    books.str.append({.scis = 101, .snaz = "Dílna"});
    books.uzakaz.append({.zcis = "AB001", .znaz = "Skříně"});
    run("pohyby_uct").click("Analytický účet");
    EXPECT_TRUE(user.isAt("Anal.účet:"));
    user.click("Syntetický účet");
    EXPECT_TRUE(user.isAt("Synt.účet:"));
    // An account of zero, centre 999 for all centres, a job pattern with an asterisk and an empty
    // job are no codes to look up. The title is that of the dialog after each pair of entries, so
    // no picker has opened.
    user.click("Analytický účet").fill("Anal.účet:", "0");
    EXPECT_EQ(user.title(), "Výběr pohybů na účtu - hosp.rok 2012/01 - 2012/12");
    user.fill("Středisko:", "999").fill("Zakázka:", "AB*");
    EXPECT_EQ(user.title(), "Výběr pohybů na účtu - hosp.rok 2012/01 - 2012/12");
    user.fill("Středisko:", "101").fill("Zakázka:", "AB001").fill("Zakázka:", "");
    EXPECT_EQ(user.title(), "Výběr pohybů na účtu - hosp.rok 2012/01 - 2012/12");

    struct Case {
        const char* box;
        const char* typed;
        const char* picker;
    };
    // An unknown code opens the picker that belongs to its box, which the title tells. Escape
    // closes it again, so that the next box can be filled.
    for (const Case& each :
         {Case{"Anal.účet:", "31199", "Analytické účty"}, Case{"Středisko:", "555", "Číselník středisek"},
          Case{"Zakázka:", "XY9", "Seznam zakázek"}}) {
        user.fill(each.box, each.typed);
        EXPECT_EQ(user.title(), each.picker) << each.box;
        user.press(Qt::Key_Escape);
    }
    user.click("zpět").finish();
}

TEST_F(Movements, PairingAndItsPrintsGiveTheGridTheFocusBack)
{
    choose("31100", "201201", "201203");
    // Each pair is a button and the entry of its menu, or an empty text for a button that acts at
    // once.
    const std::pair<const char*, const char*> presses[] = {
        {"spárovat", ""}, {"znak", ""}, {"tisky", "Součty za spárovací znaky"}, {"inventura", "Jen zůstatek"}};
    for (const auto& [button, entry] : presses) {
        // The second row is made current before each press, because the first would also be
        // current if the list were merely filled anew. Buttons other than the first one end in a
        // print, which is taken before the focus is looked at.
        grid.click(1, "Období");
        user.click(button);
        if (*entry)
            user.menu(entry);
        if (QString(button) != "spárovat")
            user.printed();
        EXPECT_TRUE(grid.hasFocus()) << button;
        EXPECT_EQ(grid.currentRow(), 1) << button;
    }
    user.click("zpět").finish();
}

TEST_F(Movements, ThePrintOfOneMarkNamesItWithoutPadding)
{
    choose("31100", "201201", "201203");
    grid.fill(0, "Spár.znak", "a1");
    // The mark is typed in small letters with a space before it. The title has to show it as A1
    // without a gap, and the one line stored with A1 has to be found all the same.
    user.fill("Spár.znak:", " a1").click("znak");
    const QStringList printed = user.printed().replace(QChar::Nbsp, ' ').split('\n');
    EXPECT_THAT(printed, testing::Contains("Položky se spárovacím znakem A1 na účtu 31100"));
    EXPECT_THAT(printed.filter("FO-01-1"), testing::SizeIs(1));
    // The lines without a mark: the title leaves no gap where the mark would stand.
    user.fill("Spár.znak:", "").click("znak");
    EXPECT_THAT(user.printed().replace(QChar::Nbsp, ' ').split('\n'),
                testing::Contains("Položky se spárovacím znakem na účtu 31100"));
    user.click("zpět").finish();
}

TEST_F(Movements, OpensTheDocumentOfALine)
{
    // The account has one movement in March, a line of the general ledger, so the button opens the
    // print of an internal document. The layout's name tells that it is this print and not another
    // one with the same text.
    choose("55100", "201203", "201203");
    ASSERT_EQ(grid.count(), 1);
    EXPECT_EQ(grid.cell(0, "Doklad"), "OD-OD-1");
    user.click("Otevřít doklad");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("Odpisy"));
    EXPECT_EQ(user.paper.layouts.last(), "r0opisw");
    user.click("zpět").finish();
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class Inventory : public Movements {
public:
    // Each test starts with the list of 31100 open, the invoice and the payment of 36 000 paired,
    // and the invoice of 14 880 open under mark 2.
    Inventory()
    {
        choose("31100", "201201", "201203");
        grid.fill(0, "Spár.znak", "1");
        grid.fill(1, "Spár.znak", "1");
        grid.fill(2, "Spár.znak", "2");
        user.click("spárovat");
    }

    QStringList listed(const QString& entry)
    {
        // A call presses the button and prints anew, so a test can change the books or a tick
        // between two calls and see the difference.
        user.click("inventura").menu(entry);
        const QStringList lines = user.printed().replace(QChar::Nbsp, ' ').split('\n');
        return lines.filter(QRegularExpression("^(Dokladová|Fyzická|Ke dni|Poč|do |spárované|2012|Celkem|Zůstatek)"));
    }
};

TEST_F(Inventory, OpenItemsAfterTheSumsOfThePairedOnes)
{
    // The paired invoice and payment shrink to one row of sums, 36 000 on each side, and the open
    // invoice is listed by itself. The totals cover both: 36 000 + 14 880 = 50 880 against 36 000,
    // which leaves 14 880. The date is the last day of the last period chosen.
    EXPECT_THAT(listed("Položky nespárované (+součty)"),
                ElementsAre("Dokladová inventura účtu: 31100 Odběratelé",
                            "Ke dni 31.03.2012     Období=2012/01-2012/03",
                            "spárované | 2012/01 | 31100 | Spárované pol. 2012/01-2012/03 | 36 000,00 | 36 000,00",
                            "2012/03 | FO-01-2 | 31100 | 2 | 14 880,00", "Celkem | 50 880,00 | 36 000,00",
                            "Zůstatek | 14 880,00"));
    EXPECT_THAT(listed("Položky - jen nespárované"), testing::Contains("2012/03 | FO-01-2 | 31100 | 2 | 14 880,00"));
    // Among the unpaired items there is one invoice. The other one, FO-01-1, is paired and must
    // not appear.
    EXPECT_EQ(listed("Položky - jen nespárované").filter("FO-01").size(), 1);
    // The tick changes the kind of inventory named in the title. The balance alone takes a single
    // row, the sum of the unpaired lines over the whole range.
    user.tick("Fyz.");
    EXPECT_THAT(listed("Jen zůstatek"),
                ElementsAre("Fyzická inventura účtu: 31100 Odběratelé", "Ke dni 31.03.2012     Období=2012/01-2012/03",
                            "2012/03 | Celkem 2012/01-2012/03(nespár.) | 14 880,00", "Celkem | 14 880,00",
                            "Zůstatek | 14 880,00"));
    user.click("zpět").finish();
}

TEST_F(Inventory, SumsBeforeTheRangeAndOfTheOpening)
{
    // The first ledger line of 22100 is the opening of 50 000, and it is marked as paired here.
    // The list has to be chosen again afterwards, for another account and from period 2012/00, so
    // that the opening lies in the range.
    books.kniha.edit(books.kniha.find(Kniha::Ucet == 22100)->recno, [](Kniha& line) { line.sparid = true; });
    user.click("vybrat").click("Syntetický účet").fill("Synt.účet:", "221").fill("Období:", "201200").enter("201203");
    user.click("vyber");
    EXPECT_THAT(listed("Položky nespárované (+součty)"),
                testing::IsSupersetOf({"Poč. stav | 2012/00 | 22100 | Poč.stav (spárováno) | 50 000,00",
                                       "2012/02 | BP-KB-2/1 | 22100 | 36 000,00"}));
    // March has no movement on this account, so what is printed comes from before the range: the
    // unpaired 36 000 of February as one sum. The paired opening of 50 000 is not part of it.
    user.click("vybrat").fill("Období:", "201203").enter("201203").click("vyber");
    EXPECT_THAT(listed("Součty po účtech"),
                ElementsAre(testing::_, "Ke dni 31.03.2012     Období=2012/03",
                            "do 2012/03 | 2012/01 | 22100 | Pohyby před 2012/03(nespár.) | 36 000,00",
                            "Celkem | 36 000,00", "Zůstatek | 36 000,00"));
    user.click("zpět").finish();
}

TEST_F(Inventory, ACashItemKeepsItsWholeDescription)
{
    const QString description = "Záloha na služební cestu Brno";
    // The line is appended after the list was opened and must still be in the print, so the
    // inventory reads the books when it is asked for. The number 41 of the cash document is
    // printed as well, behind both of its texts.
    books.pokladna.append(
        {.id = "PZAL01", .datpo = QDate(2012, 3, 5), .nazpo = "Dvořák", .naz2po = description, .cispo = 41});
    books.hlaknif.append({.obdobi = Period(201203),
                          .ucet = 31100,
                          .md = Decimal(500),
                          .dtyp = "PV",
                          .ddruh = "P1",
                          .dintcis = 4,
                          .did = "PZAL01"});
    EXPECT_THAT(listed("Položky - jen nespárované"),
                testing::Contains("2012/03 | PV-P1-4 | 31100 | Dvořák | " + description + " | 41 | 500,00"));
    user.click("zpět").finish();
}

TEST(ConditionDefaults, StartAtTheFiscalYearOfTheLedgerPeriodAlsoWhenItBeginsInJuly)
{
    test::Company company;
    // The conditions are built anew at each call, since they take their defaults from the company
    // at that moment. The order is movements, amount search, agreement, costs, job costs.
    const auto starts = [&] {
        return std::tuple(MovementConditions(company.books).qqood, AmountConditions(company.books).qqood,
                          AgreementConditions(company.books).qqood, CostConditions(company.books).qqmod,
                          JobCostConditions(company.books).qqmod);
    };
    company.configure([](Dod& row) { row.dobdu = Period(201205); });
    // The movements start with the opening period 2012/00 and the other four with the first month
    // of the year.
    EXPECT_EQ(starts(), std::tuple(Period(201200), Period(201201), Period(201201), Period(201201), Period(201201)));
    company.configure([](Dod& row) {
        // The ledger period 2013/02 lies in the year from July 2012, so the four analyses start at
        // 2012/07 and not in January 2013. The movements still start at 2012/00, the opening of
        // that year.
        row.dobdu1 = Period(201207);
        row.dobdu2 = Period(201306);
        row.dobdu = Period(201302);
    });
    EXPECT_EQ(starts(), std::tuple(Period(201200), Period(201207), Period(201207), Period(201207), Period(201207)));
}

TEST(InventoryDate, FollowsTheLastPeriodAndTheEndsOfTheFiscalYear)
{
    test::Company company;
    const Station& calendar = company.station;
    // Period 13 falls on the last day of the year, period 00 on its first day, and a month on its
    // own last day, with the 29th in the leap year 2012.
    EXPECT_EQ(inventoryDate(calendar, Period(201213)), QDate(2012, 12, 31));
    EXPECT_EQ(inventoryDate(calendar, Period(201200)), QDate(2012, 1, 1));
    EXPECT_EQ(inventoryDate(calendar, Period(201202)), QDate(2012, 2, 29));
    company.configure([](Dod& row) {
        row.dobdu1 = Period(201207);
        row.dobdu2 = Period(201306);
    });
    // With a year from July, 2012/00 is the 1st of July 2012 and 2013/13 the 30th of June 2013.
    // The period 2012/13 lies in the middle of that year and falls on the end of December, just as
    // 2012/12 does.
    EXPECT_EQ(inventoryDate(company.station, Period(201200)), QDate(2012, 7, 1));
    EXPECT_EQ(inventoryDate(company.station, Period(201313)), QDate(2013, 6, 30));
    EXPECT_EQ(inventoryDate(company.station, Period(201213)), QDate(2012, 12, 31));
    EXPECT_EQ(inventoryDate(company.station, Period(201212)), QDate(2012, 12, 31));
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class EarlierYears : public Analyses {
public:
    /// The books of 2011, with the journal lines of a receipt of January 2012 that the year transfer left in them.
    void addYear2011()
    {
        // The earlier year has books of its own in a folder beside this year's, and its company
        // row gets the periods of 2011, by which the analyses recognise it.
        Books previous(zq, addFolder("2011"));
        previous.dod.edit([](Dod& company) {
            company.dobdu1 = Period(201101);
            company.dobdu2 = Period(201112);
        });
        // The opening of 40 000 and the receipt of 10 000 make 50 000, which the closing entry in
        // period 13 takes off again. The closing entry must not reach the history. The same 50 000
        // is this year's opening balance.
        test::postToLedger(previous, Period(201100), 22100, 41100, 40000, 0);
        test::postToLedger(previous, Period(201106), 22100, 60200, 10000, 5);
        test::postToLedger(previous, Period(201113), 70200, 22100, 50000, 99999);
        addReceiptOfJanuary(previous);
        configure([&](Dod& company) {
            company.dobdu1 = Period(201201);
            company.dobdu2 = Period(201212);
            // This names the folder of last year's books, which the cost comparison and the graphs
            // read. The history takes its years from another field, which the tests fill in
            // themselves.
            company.dcknihas = "2011";
        });
    }

    /// The journal lines of that receipt, which the year transfer carried into this year's books too.
    void addCarriedReceipt() { addReceiptOfJanuary(books); }

    static void addReceiptOfJanuary(Books& into)
    {
        // One debit and one credit of 1 000. The pair can be put into either year's books, so that
        // a test may have it in both and see whether it is counted twice.
        for (const int account : {21100, 60200})
            into.hlaknif.append({.obdobi = Period(201201),
                                 .ucet = account,
                                 .md = account == 21100 ? Decimal(1000) : Decimal(),
                                 .dal = account == 60200 ? Decimal(1000) : Decimal(),
                                 .dtyp = "PP",
                                 .ddruh = "P1",
                                 .dintcis = 1});
    }

    QStringList historyOf(const QString& account)
    {
        run("hist_zak").fill("Pro účty:", account).enter(account);
        const QStringList lines = user.click("tisk").printed().replace(QChar::Nbsp, ' ').split('\n');
        user.click("konec").finish();
        // A movement begins with its year and the letter K or F, which tells it from headings and
        // totals.
        return lines.filter(QRegularExpression("^20\\d\\d[KF] "));
    }
};

TEST_F(EarlierYears, HistoryReadsEachYearWithinItsOwnPeriods)
{
    // An entry is the year in four characters, a folder padded to 40 characters and a carriage
    // return. The padding is part of the format, so a shorter text would shift what follows.
    const QString year2011 = "2011" + QString("2011").leftJustified(40) + '\r';
    addYear2011();
    // The second memo adds an entry for 2012, which is this year itself, and repeats 2011. Neither
    // may change the result: 40 000 + 10 000 + 36 000 = 86 000. This year's opening of 50 000 is
    // not added, since the earlier lines already make it up.
    for (const QString& memo : {year2011, year2011 + "2012" + QString("jinde").leftJustified(40) + '\r' + year2011}) {
        configure([&](Dod& company) { company.dcroky = memo; });
        EXPECT_THAT(historyOf("22100"), ElementsAre("2011K | 2011/00 | ID | 40 000,00 | 40 000,00",
                                                    "2011K | 2011/06 | ID | 5 | 10 000,00 | 50 000,00",
                                                    "2012F | 2012/02 | BP KB | 2001 | Úhrada | 36 000,00 | 86 000,00"));
    }
    // The receipt of January 2012 lies in the books of 2011 but outside their periods, so the
    // account shows nothing.
    EXPECT_THAT(historyOf("21100"), IsEmpty());

    // Two years of the paths that lead to the same books read them once, as the year they hold.
    configure([&](Dod& company) { company.dcroky = "2010" + QString("2011").leftJustified(40) + '\r' + year2011; });
    EXPECT_THAT(historyOf("22100"), ElementsAre("2011K | 2011/06 | ID | 5 | 10 000,00 | 10 000,00",
                                                "2012F | 2012/02 | BP KB | 2001 | Úhrada | 36 000,00 | 46 000,00"));
    configure([&](Dod& company) { company.dcroky = year2011; });

    run("hist_zak").fill("Pro účty:", "22100").enter("22100");
    const QString file = startFolder / "historie.xls";
    user.click("export").pick(file).ok("Uloženo do souboru");
    const QStringList rows = test::rowsOfWorkbook(file);
    // Four rows are the heads, the opening and the June receipt of 2011, and this year's payment.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "OBDOBI|UCET|STR|MD|DAL|POZN|DTYP|DDRUH|DINTCIS");
    EXPECT_TRUE(rows[1].startsWith("201100|22100|0|40000|0|")) << rows[1];
    EXPECT_TRUE(rows[2].startsWith("201106|22100|0|10000|0|")) << rows[2];
    EXPECT_EQ(rows[3], "201202|22100|0|36000|0|Úhrada|BP|KB|2001") << rows[3];
    user.click("konec").finish();
}

TEST_F(EarlierYears, AnEarlierYearWhoseFolderIsThisYearsIsNotReadTwice)
{
    // The folder is written differently from the way this year's is, yet leads to the same place,
    // so the comparison cannot be one of plain text. The year is refused with a message and the
    // print goes on with this year's line, counted once.
    configure([](Dod& company) { company.dcroky = "2011" + QString("./CIS").leftJustified(40) + '\r'; });
    run("hist_zak").fill("Pro účty:", "22100").enter("22100");
    user.click("tisk").ok("Složka " + books.folder + " obsahuje data tohoto roku, a ne jiného.");
    const QStringList lines = user.printed().replace(QChar::Nbsp, ' ').split('\n');
    EXPECT_THAT(lines.filter(QRegularExpression("^20\\d\\d[KF] ")),
                ElementsAre("2012F | 2012/02 | BP KB | 2001 | Úhrada | 36 000,00 | 36 000,00"));
    user.click("konec").finish();
}

TEST_F(EarlierYears, TheLastAccountOfAllNinesPicksFromTheFirst)
{
    run("hist_zak").fill("Pro účty:", "31100");
    // All nines mean no upper limit and are no account to look for. The picker then opens at the
    // account of the first box, 31100, and accepting it puts that account in. A real account such
    // as 60200 is the place where the picker opens instead.
    EXPECT_EQ(user.value("Do účtu"), "99999");
    user.doubleClick("Do účtu");
    EXPECT_EQ(user.title(), "Analytické účty");
    user.click("vyber");
    EXPECT_EQ(user.value("Do účtu"), "31100");
    user.fill("Do účtu", "60200").doubleClick("Do účtu").click("vyber");
    EXPECT_EQ(user.value("Do účtu"), "60200");
    user.click("konec").finish();
}

TEST_F(EarlierYears, TheHistoryTakesTypedMonthsFrom01To14AndKeepsTheOpeningOfTheDefault)
{
    addYear2011();
    configure([&](Dod& company) { company.dcroky = "2011" + QString("2011").leftJustified(40) + '\r'; });
    run("hist_zak");
    // Passing the box with Tab keeps the default 2011/00. Typing the same period gives 2011/01,
    // and month 99 is brought down to 14, so period 00 is reached through the default alone.
    user.type("\t");
    EXPECT_EQ(user.value({"Období:", 0}), "2011/00");
    user.fill({"Období:", 0}, "201100").fill({"Období:", 1}, "201199");
    EXPECT_EQ(user.value({"Období:", 0}) + '-' + user.value({"Období:", 1}), "2011/01-2011/14");
    user.click("konec").finish();
}

TEST_F(EarlierYears, AFolderWithoutACompanyIsPassedOver)
{
    configure([](Dod& company) {
        company.dobdu1 = Period(201201);
        company.dcroky = "2011" + QString("nikde").leftJustified(40) + '\r';
    });
    run("hist_zak").fill("Pro účty:", "22100").enter("22100");
    // The range already starts in 2011, because the entry names that year; whether the folder can
    // be read shows when printing.
    EXPECT_EQ(user.value("Období:"), "2011/00");
    user.click("tisk").ok("Soubor DOD.DBF ve složce nikde nebyl nalezen.");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("36 000,00"));
    user.click("konec").finish();
    // Looking for the books must not create the folder that was missing.
    EXPECT_FALSE(QDir(startFolder / "nikde").exists());
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class Costs : public EarlierYears {
public:
    QStringList sheet()
    {
        // The counter gives each workbook a new name within a test, so that a second export does
        // not meet the file of the first.
        const QString file = startFolder / QString("naklady%1.xls").arg(++sheets_);
        user.click("export").pick(file).ok("Uloženo do souboru");
        return test::rowsOfWorkbook(file);
    }

private:
    int sheets_ = 0;
};

TEST_F(Costs, ByPeriodsTheComparisonTakesTheRangesLength)
{
    // The first range has two months, so the comparison runs over two as well, 2012/01 and
    // 2012/02, though just its start was entered. Results are revenue less costs: March gives 12
    // 400 - 2 500 = 9 900.
    run("t0hosp").fill("Období:", "201202").enter("201203").fill("Srovn. období:", "201201");
    EXPECT_THAT(sheet(),
                ElementsAre("OBDOBI|POHYB|SOBDOBI|SPOHYB", "201202|-10400|201201|30000", "201203|9900|201202|-10400"));
    EXPECT_EQ(user.value("Srovn. období:"), "2012/01");
    EXPECT_THAT(user.click("tisk").printed().toStdString(), testing::HasSubstr("2012/02"));

    // March is set against the average of three months: 10 400 / 3 = 3 466,67, 2 500 / 3 = 833,33
    // and (30 000 + 12 400) / 3 = 14 133,33. Costs carry a minus. Account 518 has no movement in
    // March and is listed for the comparison's sake.
    user.fill("Období:", "201203").enter("201203").fill("Srovn. období:", "201201").enter("201203");
    user.click("Syntetické účty").tick("Průměr");
    EXPECT_THAT(sheet(),
                ElementsAre("SYN|NAZEV|POHYB|SPOHYB", "518|Ostatní služby|0|-3466.67",
                            "551|Odpisy dlouhod. majetku|-2500|-833.33", "602|Tržby z prodeje služeb|12400|14133.33"));
    user.click("konec").finish();
}

TEST_F(Costs, HeadTheirReportsInTheLanguageOfTheInterface)
{
    for (const auto& [language, command, heading] : {std::tuple{2, "t0hosp", "Company Results - Profit"},
                                                     {2, "t1hosp", "Results of Centers - Profit"},
                                                     {2, "t0zak", "Costs and Revenues by Orders - Profit"},
                                                     {1, "t0hosp", "Ergebnisübersicht der Firma - Gewinn"}}) {
        // The language is set before the command opens: 2 gives English headings and 1 German
        // ones.
        station.txjazyk = language;
        EXPECT_THAT(run(command).click("tisk").printed().toStdString(), testing::HasSubstr(heading)) << command;
        user.click("konec").finish();
    }
}

TEST_F(Costs, EarlierYearsOnlyForTheirOwnPeriods)
{
    // The receipt of January 2012 now lies in both years' books. January has to show 30 000 + 1
    // 000 = 31 000; counting the copy in last year's books too would give 32 000. June 2011 comes
    // from the earlier books.
    addYear2011();
    addCarriedReceipt();
    run("t0hosp").fill("Období:", "201201").enter("201201").fill("Srovn. období:", "201106");
    EXPECT_THAT(sheet(), ElementsAre("OBDOBI|POHYB|SOBDOBI|SPOHYB", "201201|31000|201106|10000"));
    user.click("konec").finish();
}

TEST_F(Costs, LastYearOfAnOlderYearOrOfAnotherFirmIsNamedAndLeftOut)
{
    addYear2011();
    Books previous(zq, startFolder / "2011");
    // Last year's books now claim to hold 2010, which does not join on to 2012. The message names
    // their periods, and the export still goes through with 0 for the comparison.
    previous.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201001);
        year.dobdu2 = Period(201012);
    });
    run("t0hosp").fill("Období:", "201201").enter("201201").fill("Srovn. období:", "201106");
    const QString file = startFolder / "naklady.xls";
    user.click("export").pick(file).ok("obsahuje období 2010/01 - 2010/12, která na tento rok nenavazují.");
    user.ok("Uloženo do souboru");
    EXPECT_THAT(test::rowsOfWorkbook(file), ElementsAre("OBDOBI|POHYB|SOBDOBI|SPOHYB", "201201|30000|201106|0"));
    configure([](Dod& company) { company.dico = 12345678; });
    // The periods are put right again, so that the firm's number is the one reason left. The form
    // has stayed open since the export, so the earlier books are checked again when printing.
    previous.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201101);
        year.dobdu2 = Period(201112);
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    user.click("tisk").ok("obsahuje data jiné firmy (IČO 87654321).");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("2012/01"));
    user.click("konec").finish();
}

TEST_F(Costs, SingleLinesAndTheHistoryPutTheKindsOfDocumentsInCzechOrder)
{
    const QStringList kinds{"KB", "ČS", "CH", "D1", "CS"};
    for (const QString& kind : kinds)
        books.hlaknif.append({.obdobi = Period(201202), .ucet = 51800, .md = 1, .dtyp = "BV", .ddruh = kind});
    // The lines are narrowed to the five kinds appended here, so that the sample year's own
    // documents do not disturb the order.
    const auto kindsIn = [&](const auto& lines) {
        QStringList found;
        for (const auto& line : lines)
            if (kinds.contains(line.ddruh))
                found << line.ddruh;
        return found.join(u',');
    };
    CostConditions chosen(books);
    std::tie(chosen.qqood, chosen.qqodo, chosen.volxx) = std::tuple(Period(201202), Period(201202), 4);
    // In Czech Č is a letter after C, and CH one after H, hence D1 before CH and CH before KB.
    // Plain character codes would put ČS last.
    EXPECT_EQ(kindsIn(costsAndRevenues(books, chosen).lines), "CS,ČS,D1,CH,KB");

    HistoryConditions account(books);
    std::tie(account.qqobd1, account.qqobd2, account.qqucet1, account.qqucet2) =
        std::tuple(Period(201202), Period(201202), 51800, 51800);
    EXPECT_EQ(kindsIn(history(books, account, historyYears(books)).lines), "CS,ČS,D1,CH,KB");
}

TEST_F(Costs, ByCentresOfAList)
{
    // An entry that is no number is refused with a message, while spaces after the commas are
    // accepted.
    run("t1hosp").fill("Seznam středisek (nevyplníte-li, všechna):", "101,x");
    user.ok("Zadejte čísla středisek oddělená čárkou.");
    user.fill("Seznam středisek (nevyplníte-li, všechna):", "101, 102").click("Jednotlivě");
    user.fill("Období (RRRR/MM):", "201201").enter("201203");
    // One row for each of the two centres listed follows the heads. As single lines there are
    // three: revenue and depreciation of 101 and the service of 102. The revenue of centre 201
    // stays out.
    EXPECT_THAT(sheet(), ElementsAre("STR|SNAZ|POHYB|SPOHYB", testing::_, testing::_));
    user.click("Jednotlivé pohyby");
    EXPECT_EQ(sheet().size(), 4);
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

using JobCosts = Costs;

TEST_F(JobCosts, ByTheLeadingCharactersOfTheJob)
{
    run("t0zak").fill("Období (RRRR/MM):", "201201").enter("201203").click("Součty za míst:");
    // Two leading characters join the jobs into groups: AB001 with 30 000 of revenue and AB002
    // with 10 400 of costs become AB with 19 600. The depreciation has no job and is summed under
    // a blank one.
    user.fill({"Rozbor:", 1}, "2");
    EXPECT_THAT(sheet(), ElementsAre("ZAK|ZNAZ|VYNOS|NAKLAD|POHYB", "||0|2500|-2500", "AB||30000|10400|19600",
                                     "CD||12400|0|12400"));
    // With costs alone the movement is positive and the revenue column is zero. January has no
    // costs and gets no row.
    user.click({"Celkem", 1}).click("Náklady");
    EXPECT_THAT(sheet(), ElementsAre("OBDOBI|VYNOS|NAKLAD|POHYB", "201202|0|10400|10400", "201203|0|2500|2500"));
    user.click("konec").finish();
}

TEST_F(JobCosts, JobsSummedByTheirLeadingCharactersAreAveragedAsOne)
{
    for (const char* job : {"XY001", "XY002"})
        books.kniha.append({.obdobi = Period(201201), .ucet = 60200, .zak = job, .dal = Decimal::fromScaled(1, 2)});
    JobCostConditions chosen(books);
    // The range itself, March, has nothing for these jobs, so their row exists through the
    // comparison with January and February alone. The jobs are grouped by two characters, and the
    // average divides by two months.
    std::tie(chosen.qqood, chosen.qqodo, chosen.qqmod, chosen.qqmdo) =
        std::tuple(Period(201203), Period(201203), Period(201201), Period(201202));
    chosen.qqporovnat = chosen.qqprum = true;
    std::tie(chosen.volyy, chosen.qpocmist, chosen.qzak) = std::tuple(3, 2, "XY*");
    const auto costs = jobCosts(books, chosen);
    ASSERT_EQ(costs.rows.size(), 1u);
    // Half of 0.02, not twice half of 0.01 rounded.
    EXPECT_EQ(std::pair(costs.rows[0].zak, costs.rows[0].spohyb), std::pair(QString("XY"), Decimal::fromScaled(1, 2)));
}

TEST_F(JobCosts, JobsComeInCzechOrder)
{
    for (const char* job : {"TATRA", "ŠKODA", "CHATA", "DOMY"})
        books.kniha.append({.obdobi = Period(201201), .ucet = 60200, .zak = job, .dal = 1});
    // The same order is wanted from three results: the sums of the jobs, the single lines and the
    // export. DOMY comes before CHATA because CH follows H, and ŠKODA before TATRA.
    JobCostConditions chosen(books);
    std::tie(chosen.qqood, chosen.qqodo, chosen.volyy) = std::tuple(Period(201201), Period(201201), 2);
    const auto jobsIn = [](const auto& rows) {
        QStringList jobs;
        for (const auto& row : rows)
            if (QStringList{"TATRA", "ŠKODA", "CHATA", "DOMY"}.contains(row.zak))
                jobs << row.zak;
        return jobs.join(u',');
    };
    EXPECT_EQ(jobsIn(jobCosts(books, chosen).rows), "DOMY,CHATA,ŠKODA,TATRA");
    chosen.volxx = 4;
    EXPECT_EQ(jobsIn(jobCosts(books, chosen).lines), "DOMY,CHATA,ŠKODA,TATRA");

    // The export takes the lines of a job as they are read: by period, account, kind of document and number.
    for (const char* kind : {"KB", "ČS", "CH", "D1", "CS"})
        books.hlaknif.append(
            {.obdobi = Period(201201), .ucet = 60200, .zak = "TATRA", .dal = 1, .dtyp = "BP", .ddruh = kind});
    chosen.volxx = 5;
    QStringList kinds;
    // The export also holds the ledger lines appended above, so the bank lines are picked out by
    // their type before their order is compared.
    for (const JobExportLine& line : jobCosts(books, chosen).exported)
        if (line.dokl == "BP")
            kinds << line.rada;
    EXPECT_EQ(kinds.join(u','), "CS,ČS,D1,CH,KB");
}

TEST_F(JobCosts, SingleLinesOfEachJobOrCentreAreHeadedByItsName)
{
    // The headings take the names from the lists of jobs and centres, so both codes are entered
    // there before the reports run.
    books.uzakaz.append({.zcis = "AB001", .znaz = "Skříně"});
    books.str.append({.scis = 101, .snaz = "Dílna"});
    run("t0zak").fill("Období (RRRR/MM):", "201201").enter("201203").click("Jednotlivé pohyby").click("Jednotlivě");
    EXPECT_THAT(user.click("tisk").printed().toStdString(), testing::HasSubstr("Zakázka: AB001 Skříně"));
    user.click("konec").finish();
    run("t1hosp").fill("Období (RRRR/MM):", "201201").enter("201203").click("Jednotlivé pohyby").click("Jednotlivě");
    EXPECT_THAT(user.click("tisk").printed().toStdString(), testing::HasSubstr("Středisko: 101 Dílna"));
    user.click("konec").finish();
}

TEST_F(JobCosts, TheWorkbookOfSingleLinesHasTheirColumnsAlone)
{
    run("t0zak").fill("Období (RRRR/MM):", "201203").enter("201203").click("Jednotlivé pohyby");
    const QStringList rows = sheet();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "DTYP|DDRUH|DINTCIS|KLIC|ZAK|OBDOBI|UCET|STR|DOKLAD|POZN|MD|DAL|DID|SID");
    user.click("konec").finish();
}

TEST_F(JobCosts, TheLinesOfBothRangesAndNoneBetween)
{
    run("t0zak").fill("Období (RRRR/MM):", "201203").enter("201203").tick("Porovnat s obdobím:");
    // January and March are chosen, so the service of February, which lies between them, must not
    // be exported. The heads and three lines remain, with the line without a job first. This shape
    // of output goes to a file only, and the print button is off.
    user.fill("Srovn. období:", "201201").enter("201201").click("Export položek");
    EXPECT_FALSE(user.isEnabled("tisk"));
    const QStringList rows = sheet();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "ZAKAZKA|UCET|STR|OBDOBI|DOKL|RADA|CISLO|VS|POPIS1|POPIS2|MD|DAL");
    EXPECT_TRUE(rows[1].startsWith("|55100|101|201203|OD|OD|1|0|Odpisy||2500|0")) << rows[1];
    EXPECT_TRUE(rows[2].startsWith("AB001|60200|101|201201|FO|01|1|")) << rows[2];
    EXPECT_TRUE(rows[3].startsWith("CD001|60200|201|201203|FO|01|2|")) << rows[3];
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

TEST(IndicatorGroups, ListCaptionsAndSigns)
{
    test::Company company;
    Station& station = company.station;
    // With cfksu 100 an analytic account such as 50100 belongs to synthetic 501, which the group
    // conditions are written for.
    station.cfksu = 100;
    station.cfstr = true;
    const QStringList list = indicatorList(station);
    ASSERT_EQ(list.size(), indicatorGroupCount);
    EXPECT_EQ(list[3], "NÁKLADY CELKEM (5xx)");
    // The list counts from 0 and the groups from 1, so entry 13 of the list and group 14 are the
    // same one.
    EXPECT_EQ(list[13], "Finanční výnosy (66x)");
    EXPECT_EQ(skuctu(station, 14, 0, 999).napis, "Finanční výnosy (sk.66)");

    // The group takes the accounts 50x and 51x without 504, and the centre given as 199 lets 150
    // in and keeps 200 out. Account 504 belongs to group 11 instead, and centre 999 there lets in
    // even a line without a centre.
    const IndicatorGroup consumption = skuctu(station, 5, 0, 199);
    EXPECT_TRUE(consumption.podm(50100, 150));
    EXPECT_FALSE(consumption.podm(50400, 150));
    EXPECT_FALSE(consumption.podm(50100, 200));
    EXPECT_EQ(consumption.napis, "Spotřeba (50x+51x)-504 & stř. 199");
    EXPECT_TRUE(skuctu(station, 11, 0, 999).podm(50400, 0));
    EXPECT_TRUE(skuctu(station, 3, 0, 999).imin);
    EXPECT_FALSE(skuctu(station, 4, 0, 999).imin);
    // For a chosen account the sign depends on the account itself: 604 is turned round, so that
    // revenue shows as positive, while 504 is not.
    for (const auto& [account, negated] : {std::pair(604, true), {504, false}, {71, true}, {701, false}})
        EXPECT_EQ(skuctu(station, 2, account, 999).imin, negated) << account;

    station.txjazyk = 2;
    EXPECT_EQ(indicatorList(station)[3], "TOTAL COSTS (5xx)");
    EXPECT_EQ(txg(station, "Finance"), "Financions");
    // A text without a translation comes back unchanged.
    EXPECT_EQ(txg(station, "Nic takového"), "Nic takového");
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

class MonthlyExport : public Analyses {
public:
    QStringList exported(const QString& shape, const QStringList& ticks = {})
    {
        run("exporty").click(shape);
        for (const QString& box : ticks)
            user.tick(box);
        // Each export opens the command afresh, so ticks made for one workbook do not carry over
        // into the next, and the counter gives each file its own name.
        const QString file = startFolder / QString("mesice%1.xls").arg(++files_);
        user.click("O K").pick(file).ok("Uloženo do souboru " + file);
        user.finish();
        return test::rowsOfWorkbook(file);
    }

private:
    int files_ = 0;
};

TEST_F(MonthlyExport, IndicatorGroupsMonthByMonth)
{
    QStringList sheet = exported("Skupiny účtů");
    ASSERT_EQ(sheet.size(), 20);
    // The columns are the opening and the months up to March, the last with a turnover. Cumulated,
    // each month adds to the one before: 30 000 - 10 400 = 19 600, then + 9 900 = 29 500.
    EXPECT_EQ(sheet[0], "NAZEV|POC_2012|LED_2012|UNO_2012|BRE_2012");
    EXPECT_EQ(sheet[1], "Hospod.výsledek|0|30000|-10400|9900");
    sheet = exported("Skupiny účtů", {"Kumulovat pohyby"});
    EXPECT_EQ(sheet[1], "Hospod.výsledek|0|30000|19600|29500");
}

TEST_F(MonthlyExport, EveryMonthUpToTheLastTurnoverOfALongYear)
{
    configure([](Dod& company) {
        company.dobdu1 = Period(201201);
        company.dobdu2 = Period(201403);
    });
    // The year runs to March 2014, but the last turnover is in February. That makes 24 + 2 = 26
    // months, beside the account, its name and the opening.
    test::postToLedger(books, Period(201402), 51800, 32100, 700, 9);
    const QStringList sheet = exported("Analytické účty", {"Kumulovat pohyby"});
    const QStringList heads = sheet.value(0).split('|');
    ASSERT_EQ(heads.size(), 2 + 1 + 26);
    EXPECT_EQ(heads.mid(heads.size() - 3), (QStringList{"PRO_2013", "LED_2014", "UNO_2014"}));
    const QStringList consumption = sheet.filter(QRegularExpression("^51800\\|")).value(0).split('|');
    ASSERT_EQ(consumption.size(), heads.size());
    // Months without a movement repeat the sum before them, 10 400, until the 700 of February 2014
    // makes it 11 100.
    EXPECT_EQ(consumption.mid(consumption.size() - 3), (QStringList{"10400", "10400", "11100"}));
}

TEST_F(MonthlyExport, AccountsAndStatementRows)
{
    // Accounts show their turnover as debit less credit, so revenue is negative here.
    EXPECT_THAT(exported("Syntetické účty", {"Jen náklady a výnosy"}),
                ElementsAre("UCET|NAZEV|POC_2012|LED_2012|UNO_2012|BRE_2012", "518|Ostatní služby|0|0|10400|0",
                            "551|Odpisy dlouhod. majetku|0|0|0|2500", "602|Tržby z prodeje služeb|0|-30000|0|-12400"));
    // Account 60200 is assigned to row 2 of the income statement. No account is given row 1, so
    // its months stay zero. In the statement the revenue is positive.
    books.anucty.where(Anucty::Aucet == 60200).edit([](Anucty& account) {
        account.vysl1 = 2;
        account.zvysl1 = "d";
    });
    Table<Vykazy> layout = masterdata::openCompanyLayout(books, masterdata::Statement::Income,
                                                         masterdata::StatementLayout::CompanyA, Access::Shared);
    // The rows of the company's own layout are removed first, so that the sheet holds the two rows
    // appended here and no others.
    layout.all().remove();
    layout.append({.radek = 1, .ozn = "A.", .nazev = "Náklady"});
    layout.append({.radek = 2, .ozn = "B.", .nazev = "Tržby"});
    // With the accounts written out, an account follows its statement row with the same row number
    // and caption and its own share, here the whole amount.
    EXPECT_THAT(exported("Výsledovka-A", {"Rozepsat účty"}),
                ElementsAre("RADEK|UCET|NAZEV|POC_2012|LED_2012|UNO_2012|BRE_2012", "1||A.Náklady|0|0|0|0",
                            "2||B.Tržby|0|30000|0|12400", "2|60200|B.Tržby|0|30000|0|12400"));
}

TEST_F(MonthlyExport, AccountsKeepTheirLeadingZeros)
{
    // Accounts are exported as text of fixed width; as numbers they would come out as 2200 and 22.
    EXPECT_EQ(exported("Analytické účty").filter(QRegularExpression("^02200\\|")).size(), 1);
    EXPECT_EQ(exported("Syntetické účty").filter(QRegularExpression("^022\\|")).size(), 1);
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

TEST_F(Analyses, StatisticsCountDocumentsAndTheirLinesExportedOnesToo)
{
    run("info").fill("Období:", "201201").enter("201203").click("O K");
    const QStringList lines = user.printed().replace(QChar::Nbsp, ' ').split('\n');
    // The columns are the first number, the last number, the documents and the lines. Three issued
    // invoices with eight lines are counted, although the lists of account 31100 show two of them:
    // exported lines count here too. The bank number 2001 appears as 2.
    EXPECT_THAT(lines.filter(QRegularExpression("^(KB|01|Interní doklady|Bankovní|Dodavatelské|Odběratelské) ")),
                ElementsAre("Bankovní účty", "KB | 2 | 2 | 1 | 2", "Dodavatelské faktury", "01 | 1 | 1 | 1 | 3",
                            "Odběratelské faktury", "01 | 1 | 3 | 3 | 8", "Interní doklady | 1 | 1 | 1 | 2"));
    user.finish();
}

TEST(Statistics, ListDesksInCzechOrder)
{
    test::Company company;
    // The desks are appended out of order on purpose. Each has one document in the single period
    // asked for, and just the cash rows are compared, because the result has a row for the
    // internal documents as well.
    for (const QString desk : {"CH", "HA", "ČS", "D1", "CS"})
        company.books.pokladna.append({.obdpo = Period(201203), .cvupo = 1, .oznpo = desk});
    QStringList desks;
    for (const InfoRow& row : documentStatistics(company.books, Period(201203), Period(201203)))
        if (row.typ == "AP")
            desks << row.druh;
    EXPECT_EQ(desks, QStringList({"CS", "ČS", "D1", "HA", "CH"}));
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

using Graphs = EarlierYears;

TEST_F(Graphs, ThousandsRoundedPerAccountAndCentreBesideLastYear)
{
    addYear2011();
    // The graphs need the periods of last year in the company row too, beside the folder that
    // addYear2011 sets.
    configure([](Dod& company) {
        company.dobds1 = Period(201101);
        company.dobds2 = Period(201112);
    });
    const std::vector<GraphTurnover> turnovers = graphTurnovers(books);
    const Graph profit = graphOf(station, turnovers, 3, 0, 999);
    EXPECT_EQ(profit.napis, "Hospod.výsledek");
    QStringList points;
    for (const GraphPoint& point : profit.points)
        if (point.castka != 0 || point.castkas != 0 || point.obdobi.month() <= 3)
            points << nmesic(point.obdobi) + ' ' + point.castka.toString(0) + ' ' + point.castkak.toString(0) + ' ' +
                          point.castkas.toString(0);
    // Amounts are thousands, rounded by account and centre before they are added. In March 12 400
    // becomes 12 and 2 500 becomes 3, which gives 9; rounding the sum of 9 900 would give 10. The
    // receipt of June 2011 stands at June 2012.
    EXPECT_THAT(points,
                ElementsAre("POČ/12 0 0 0", "LED/12 30 30 0", "ÚNOR/12 -10 20 0", "BŘEZ/12 9 29 0", "ČERN/12 0 29 10"));
    const Graph sales = graphOf(station, turnovers, 2, 602, 999);
    EXPECT_EQ(sales.points[1].castka.toString(0), "30");

    // The receipt that both years' books hold counts in this year alone.
    addCarriedReceipt();
    // January rises from 30 to 31 through this year's copy of the receipt. Last year's value for
    // January stays 0, although those books hold the same lines.
    const Graph carried = graphOf(station, graphTurnovers(books), 2, 602, 999);
    QStringList sold;
    for (const GraphPoint& point : carried.points)
        if (point.castka != 0 || point.castkas != 0)
            sold << nmesic(point.obdobi) + ' ' + point.castka.toString(0) + ' ' + point.castkas.toString(0);
    EXPECT_THAT(sold, ElementsAre("LED/12 31 0", "BŘEZ/12 12 0", "ČERN/12 0 10"));
}

TEST_F(Graphs, PicturesAreThisRunsAndTakeAFreeNumber)
{
    // A file of another run already has number 001. It must neither be overwritten nor be deleted
    // when this run ends.
    const QString others = startFolder.write("zqo_001.bmp", "");
    run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
    EXPECT_EQ(user.title(), "GRAF");
    const QSize window = user.window().size();
    user.click("TVAR").click("Kumul.").click("1.obr");
    const QString first = startFolder / "zqo_000.bmp";
    EXPECT_EQ(QImage(first).size(), window);
    EXPECT_EQ(QImageReader(first).format(), "bmp");
    // Saving into the same slot again takes the next free number, 002, and drops the slot's
    // earlier file 000. The station's list then names 002 alone.
    user.click("1.obr");
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(startFolder / "zqo_002.bmp"));
    user.click("Konec").click("konec").click("1.graf");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("1. Hospod.výsledek"));
    EXPECT_EQ(user.paper.layouts.value(user.paper.layouts.size() - 1), "r0graf1");
    user.finish();
    EXPECT_THAT(station.chartPictures, ElementsAre(startFolder / "zqo_002.bmp"));
    EXPECT_TRUE(QFile::exists(others));
}

// The four saved pictures are shown whole, stretched to frames that fit a small laptop's screen at a quarter larger
// scale, which leaves it 1093 x 614 points.
TEST_F(Graphs, TheChooserShowsEveryPictureWholeOnASmallScaledScreen)
{
    run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
    user.click("1.obr").click("2.obr").click("3.obr").click("4.obr").click("Konec").click("konec");
    ASSERT_EQ(user.title(), "Tisk grafů");
    QWidget& window = user.window();
    EXPECT_LE(window.frameGeometry().width(), 1366 / 1.25);
    EXPECT_LE(window.frameGeometry().height(), 768 / 1.25);
    const QImage picture(station.chartPictures.value(0));
    QList<QFrame*> frames;
    // The window has other frames too, so the four for the pictures are told by their box shape.
    for (QFrame* frame : window.findChildren<QFrame*>())
        if (frame->frameShape() == QFrame::Box)
            frames << frame;
    ASSERT_EQ(frames.size(), 4);
    for (QFrame* frame : frames) {
        // Just the inside of the frame is grabbed, without its line. If the picture were cut off
        // instead of stretched, its far corner would not stand in the frame's far corner.
        const QImage shown = frame->grab(frame->contentsRect()).toImage();
        // The picture's corners stand in the frame's corners.
        for (const QPoint corner : {QPoint(0, 0), QPoint(1, 1)})
            EXPECT_EQ(shown.pixelColor(corner.x() * (shown.width() - 1), corner.y() * (shown.height() - 1)),
                      picture.pixelColor(corner.x() * (picture.width() - 1), corner.y() * (picture.height() - 1)));
        // Each edge of the frame keeps its line.
        EXPECT_EQ(test::edgesWithoutLine(window, *frame), QStringList());
    }
    user.click("konec").finish();
}

// A small laptop's screen at a quarter larger scale gives a line a pixel and a quarter: the frames keep all four.
TEST(GraphsScaled, TheChooserShowsEveryPictureWholeOnTheScaledScreen)
{
    // The test above is run again by its name on a scaled screen, and an empty text means that it
    // had no failures. The name is a plain string, so it has to follow when that test is renamed.
    EXPECT_EQ(test::failuresOnAScaledScreen("Graphs.TheChooserShowsEveryPictureWholeOnASmallScaledScreen"), "");
}

TEST_F(Graphs, APictureThatCannotBeWrittenLeavesTheSlotsEarlierOne)
{
    run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
    user.click("1.obr").click("2.obr");
    const QString first = startFolder / "zqo_000.bmp", second = startFolder / "zqo_001.bmp";
    // Every number is taken, and the one that a save falls back to is a folder.
    ASSERT_TRUE(QFile::remove(second));
    for (int number = 1; number <= 999; ++number)
        QDir(startFolder.path()).mkdir(QString("zqo_%1.bmp").arg(number, 3, 10, QChar('0')));
    // The failed save reports an error, which the test has to expect beforehand. After it is
    // dismissed the chart is still open, and the first slot still has a readable file that the
    // station knows: the earlier picture may go only once the new one is written.
    user.expectsErrors = true;
    user.click("1.obr");
    user.click("POKRAČOVAT");
    EXPECT_EQ(user.title(), "GRAF");
    EXPECT_EQ(QImageReader(first).format(), "bmp");
    EXPECT_TRUE(station.chartPictures.contains(first));
    user.click("Konec").click("konec").click("konec").finish();
}

TEST_F(Graphs, TheButtonsAnswerToTheirAccessKeys)
{
    run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
    // In Czech Alt+1 saves no picture, and Alt+K leaves the chart although the mode button's
    // caption begins with K as well.
    user.press(Qt::ALT | Qt::Key_1);
    EXPECT_FALSE(QFile::exists(startFolder / "zqo_000.bmp"));
    user.press(Qt::ALT | Qt::Key_K);
    EXPECT_EQ(user.title(), "Specifikace položek pro graf");
    user.click("konec").finish();

    // In English Alt+1 saves the picture. The chart is left with Alt+E, so K is free for the mode
    // button.
    station.txjazyk = 2;
    run("grafy").choose("Choose an Account or a Group:", indicatorList(station)[2]).click("O K");
    user.press(Qt::ALT | Qt::Key_1);
    EXPECT_TRUE(QFile::exists(startFolder / "zqo_000.bmp"));
    // The mode button answers to the first character of the caption it shows.
    user.press(Qt::ALT | Qt::Key_K);
    ASSERT_TRUE(user.sees("Month"));
    user.press(Qt::ALT | Qt::Key_K);
    EXPECT_TRUE(user.sees("Month"));
    user.press(Qt::ALT | Qt::Key_M);
    EXPECT_TRUE(user.sees("Kumul."));
    user.press(Qt::ALT | Qt::Key_E);
    EXPECT_NE(user.title(), "GRAF");
    user.press(Qt::Key_Escape).press(Qt::Key_Escape).finish();
}

/// Counts the paintings of a widget that take in its middle.
class Paintings : public QObject {
public:
    // Qt drops an event filter when its object is destroyed, so a counter can live for a single
    // click while the widget goes on. The widget itself must outlive the counter, which keeps a
    // reference to it.
    explicit Paintings(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            count += static_cast<QPaintEvent*>(event)->region().contains(widget_.rect().center()) ? 1 : 0;
        // The event is passed on. Returning true would swallow it, and the widget under test would
        // not paint.
        return false;
    }

private:
    QWidget& widget_;
};

TEST_F(Graphs, TheAccountShowsInThePictureOfItsKind)
{
    run("grafy");
    // An analytic account shows five digits and a synthetic one three. The number 00311 is kept as
    // 311 when the kind changes to synthetic, while 602 becomes 60200 on the way to analytic.
    EXPECT_EQ(user.value("Účet:"), "00000");
    user.fill("Účet:", "311");
    EXPECT_EQ(user.value("Účet:"), "00311");
    user.choose("Zvolte účet nebo skupinu:", "Syntetický účet");
    EXPECT_EQ(user.value("Účet:"), "311");
    user.fill("Účet:", "602").choose("Zvolte účet nebo skupinu:", "Analytický účet");
    EXPECT_EQ(user.value("Účet:"), "60200");
    user.choose("Zvolte účet nebo skupinu:", "Tržby (60x-61x)");
    // A group of accounts needs no account, so the box is cleared to zeros and switched off.
    EXPECT_EQ(user.value("Účet:"), "00000");
    EXPECT_FALSE(user.isEnabled("Účet:"));
    user.click("konec").finish();
}

TEST_F(Graphs, TheChartIsDrawnAgainInItsNewStyleAndMode)
{
    run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
    // The view declares no meta-object of its own, so that only a cast of each widget tells it apart.
    ChartView* chart = nullptr;
    for (QWidget* widget : user.window().findChildren<QWidget*>())
        if (auto* view = dynamic_cast<ChartView*>(widget))
            chart = view;
    ASSERT_NE(chart, nullptr);
    // The order matters: the caption Měsíce stands on the mode button only after Kumul. has been
    // pressed.
    for (const char* button : {"TVAR", "Kumul.", "Měsíce"}) {
        const Paintings paintings(*chart);
        user.click(button);
        EXPECT_GT(paintings.count, 0) << button;
    }
    user.click("Konec").click("konec").finish();
}

/// Other programs read the pictures as Windows bitmaps of the window's size, and find the chosen number of them on the
/// printed pages.
TEST_F(Graphs, PicturesAndTheirPrintsAreReadByOtherPrograms)
{
    user.paper.pdfFolder = startFolder / "tisky";
    QDir().mkpath(user.paper.pdfFolder);
    // Each choice of print is paired with the number of pictures that its page should hold.
    const std::pair<const char*, int> prints[] = {
        {"1.graf", 1}, {"1.a 2. graf", 2}, {"1.- 3. graf", 3}, {"4 grafy", 4}};
    int reports = 0;
    for (const auto& [choice, pictures] : prints) {
        run("grafy").choose("Zvolte účet nebo skupinu:", "Hospod.výsledek (6xx-5xx)").click("O K");
        const QSize window = user.window().size();
        // The station keeps the pictures of the earlier rounds as well, so each round looks just
        // at the four that it adds.
        const qsizetype before = station.chartPictures.size();
        user.click("1.obr").click("2.obr").click("3.obr").click("4.obr");
        ASSERT_EQ(station.chartPictures.size(), before + 4);
        for (const QString& picture : station.chartPictures.mid(before))
            EXPECT_THAT(test::runProgram("file", {"-b", picture}).toStdString(),
                        testing::StartsWith(QString("PC bitmap, Windows 3.x format, %1 x %2 x")
                                                .arg(window.width())
                                                .arg(window.height())
                                                .toStdString()))
                << picture.toStdString();
        user.click("Konec").click("konec").click(choice);
        EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("1. Hospod.výsledek"));
        user.finish();
        // Each round leaves one PDF, numbered from 1 in the order of printing.
        const QString pdf = user.paper.pdfFolder + QString("/%1.pdf").arg(++reports);
        // Two lines of heads, then one for each picture.
        const QStringList listed = test::runProgram("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(listed.size() - 2, pictures) << choice;

        // The letters of every picture stand at least 7 points high on paper.
        TextRecorder recorder(window);
        {
            QPainter painter(&recorder);
            paintChartPicture(painter, window,
                              Graph{.napis = "Hospod.výsledek", .points = {{.obdobi = Period(201201)}}}, {});
        }
        ASSERT_FALSE(recorder.texts().empty());
        for (const QString& picture : listed.mid(2)) {
            // Column 12 of the listing is the horizontal resolution at which the picture stands on
            // the page. Pixels divided by it are inches, and an inch has 72 points: 14 pixels at
            // 144 dots per inch are 7 points.
            const double dotsPerInch = picture.split(' ', Qt::SkipEmptyParts).value(12).toDouble();
            ASSERT_GT(dotsPerInch, 0) << picture.toStdString();
            for (const PaintedText& text : recorder.texts())
                EXPECT_GE(text.pixels / dotsPerInch * 72, 7) << choice << ": " << text.text.toStdString();
        }
    }
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

TEST_F(Analyses, ChoicesWhoseTitleWidensThemStandBesideTheirConditions)
{
    // The title sets the width; a form of one column would leave half of it empty.
    struct Case {
        const char* command;
        const char* left;
        const char* right;
    };
    for (const Case& each :
         {Case{"exporty", "Tvar dat:", "Kumulovat pohyby"}, Case{"pohyby_uct", "Anal.účet:", "Zakázka:"}}) {
        run(each.command);
        const auto place = [&](const char* target) {
            const QWidget* widget = user.control(target).widget();
            // Both places are given in the coordinates of the window, since the controls may have
            // different parents.
            return QRect(widget->mapTo(&user.window(), QPoint()), widget->size());
        };
        const QRect left = place(each.left), right = place(each.right);
        // The right control has to begin beyond the left one's edge and above its lower edge. The
        // second condition tells side by side from one below the other.
        EXPECT_GT(right.left(), left.right()) << each.command;
        EXPECT_LT(right.top(), left.bottom()) << each.command;
        user.press(Qt::Key_Escape).finish();
    }
}

TEST_F(MonthlyExport, EnterTogglesItsCheckBoxes)
{
    // Ticking leaves the focus on the box with the value ANO. Return then has to turn it to NE and
    // back again, and not move on to the next control or start the export.
    run("exporty").tick("Kumulovat pohyby");
    ASSERT_TRUE(user.isAt("Kumulovat pohyby"));
    user.press(Qt::Key_Return);
    EXPECT_EQ(user.value("Kumulovat pohyby"), "NE");
    user.press(Qt::Key_Return);
    EXPECT_EQ(user.value("Kumulovat pohyby"), "ANO");
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::books

namespace obrix::books {
namespace {

TEST_F(Graphs, EndWhenLastYearsBooksAreOfAnOlderYearOrOfAnotherFirm)
{
    addYear2011();
    Books previous(zq, startFolder / "2011");
    // December 2011 is missing from last year's books, so they do not reach up to this year. Where
    // the cost reports leave such a year out and go on, this command ends after the message: no
    // form is left to close.
    previous.dod.edit([](Dod& year) { year.dobdu2 = Period(201111); });
    run("grafy").ok("obsahuje období 2011/01 - 2011/11, která na tento rok nenavazují.").finish();
    configure([](Dod& company) { company.dico = 12345678; });
    previous.dod.edit([](Dod& year) {
        // The full year is restored, so that the other firm's number is the one reason for the
        // second message.
        year.dobdu2 = Period(201112);
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    run("grafy").ok("obsahuje data jiné firmy (IČO 87654321).").finish();
}

TEST_F(Graphs, EndWhenLastYearsBooksCannotBeRead)
{
    configure([](Dod& company) { company.dcknihas = "nikde"; });
    run("grafy");
    // The wording of the message is not fixed here, just that there is one. It is read first and
    // then confirmed with its own text. The missing folder must not come into being through the
    // attempt to open it.
    EXPECT_FALSE(user.message().isEmpty());
    user.ok(user.message()).finish();
    EXPECT_FALSE(QDir(startFolder / "nikde").exists());
}

} // namespace
} // namespace obrix::books

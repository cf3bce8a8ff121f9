/*
 * Writes the DBF files of another program's cash book, runs the import on them and checks what it
 * posts, pairs, refuses and marks. A run takes the new rows of one desk and one month:
 * readForeignCashBook reads the files, nextRun chooses the rows, storeCashBookRun stores them
 * under the posting locks, and the command then sets EXPORT in the source file. Some tests call
 * these steps singly, to break off between them or change the books in the meantime. A refusal
 * must leave the books and the marks as they were.
 */
#include "cash/commands.h"
#include "cash/rules/cashbook_import.h"
#include "cash/rules/exchange_files.h"
#include "cash/tests/foreign_files.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "posting/rules/posting_locks.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/ui/user.h"

#include <QFile>

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = FieldType;

/// A row of the other program's cash book.
struct VukwRow {
    // The row's number in its desk. It also sets the date and the text: row 1 is dated 11 March
    // 2012.
    int row = 1;
    Decimal receipt, expense;
    QString type = "F";
    // Looked up in the OZN field of POKLD.DBF, which gives the counter account and the tax
    // document kind. Without a kind the row is not posted by one.
    QString kind;
    // The number of the invoice that the row pays.
    qint64 symbol = 0;
    Decimal vat2;
    // The desk's balance before the row. The import takes the desk's new balance from it: 2120
    // before an expense of 2000 leaves 120, although the desk itself stood at 0.
    Decimal before;
    QString desk = "P1";
    int period = 201203;
    bool exported = false;
    /// What the VAT leaves of the amount, unless it is given.
    std::optional<Decimal> base2;
};

// The order is binding: valuesOf fills the fields by position, and the test of bad sources reaches
// them by index, 3 being CVUPO and 19 DRUHP.
const Fields vukwFields = {
    {"EXPORT", Type::Logical, 1},    {"OZNPO", Type::Text, 2},        {"OBDPO", Type::Number, 6},
    {"CVUPO", Type::Number, 6},      {"TYPPO", Type::Text, 1},        {"DATPO", Type::Date, 8},
    {"CASPOZ", Type::Number, 12, 2}, {"CASPOP", Type::Number, 12, 2}, {"CASPOV", Type::Number, 12, 2},
    {"CFMPO", Type::Number, 8},      {"NAZPO", Type::Text, 30},       {"NAZ2PO", Type::Text, 30},
    {"DDDPO", Type::Text, 2},        {"CASPO0", Type::Number, 12, 2}, {"CASPO1", Type::Number, 12, 2},
    {"CASPO2", Type::Number, 12, 2}, {"DANPO1", Type::Number, 12, 2}, {"DANPO2", Type::Number, 12, 2},
    {"CISPO", Type::Number, 10},     {"DRUHP", Type::Text, 3},        {"STRVUK", Type::Number, 3},
    {"ZRUPO", Type::Logical, 1},     {"ZBYPO", Type::Number, 12, 2},  {"ZBYPOM", Type::Number, 12, 2},
};

// The remainders carry the whole amount with its sign, so an expense of 2000 gives −2000. The base
// is worked out from the unsigned amount: 120 with VAT of 20 leaves 100.
std::vector<Value> valuesOf(const VukwRow& row)
{
    const Decimal amount = row.receipt - row.expense;
    return {row.exported,
            row.desk,
            row.period,
            row.row,
            row.type,
            QDate(2012, 3, 10 + row.row),
            row.before,
            row.receipt,
            row.expense,
            0,
            "Pan Novák",
            "Tržba " + QString::number(row.row),
            "",
            Decimal(),
            Decimal(),
            row.base2.value_or(amount.abs() - row.vat2),
            Decimal(),
            row.vat2,
            row.symbol,
            row.kind,
            7,
            false,
            amount,
            amount};
}

class CashBookImport : public test::FormTest {
public:
    CashBookImport()
    {
        test::useUsualSetting(books);
        // One number series for receipts and expenses, as the rows of the source file are numbered
        // through.
        books.pokl.all().edit([](Pokl& desk) { desk.cispo = true; });
        books.nastimp.append({.typimp = cashExchange, .soubvf = "vukw\\"});
        QDir().mkpath(folder);
        // T has an account and a tax document kind, X has account 0. Tests that need a faulty kind
        // write this file again with a third record.
        formats::writeDbf(folder + "/POKLD.DBF",
                          Dataset({{"OZN", Type::Text, 3}, {"UCET", Type::Number, 6}, {"DDD", Type::Text, 2}},
                                  {{"T", 60400, "B1"}, {"X", 0, ""}}));
    }
    // Checks the books after each test, also after one that ended early at a failed assertion. The
    // derived destructor runs before the base is taken down, so the books are still open here.
    ~CashBookImport() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    // Replaces the whole file, marks included. A row written again therefore looks new to the
    // import, and only the books can tell that it was taken.
    void writeBook(const std::vector<VukwRow>& rows)
    {
        std::vector<std::vector<Value>> values;
        for (const VukwRow& row : rows)
            values.push_back(valuesOf(row));
        formats::writeDbf(rowFile, Dataset(vukwFields, values));
    }
    test::User& run() { return user.run(addCommands, "imppoklp"); }
    // For runs of desk P1 that are expected to go through. Runs of another desk, and those refused
    // after the question, call run and answer themselves.
    void runAndConfirm(const QString& period = "2012/03")
    {
        run().yes("Přejete si nahrát pokladnu P1 za období " + period).finish();
    }
    std::vector<bool> exportMarks() { return exportMarksOf(rowFile); }
    // Reads the desk at each call, so a test sees the balance after the import and not an earlier
    // copy.
    Pokl desk() { return books.pokl.find(Pokl::Drupo == "P1").value(); }

    QString folder = startFolder / "vukw";
    // Built from folder, so it has to be declared after it.
    QString rowFile = folder + "/POKLADNA.DBF";
};

// The payment of 2000 meets an invoice of 1999,50. The difference of 0,50 is within tolerance, so
// the invoice is closed and the rest goes to 54800.
TEST_F(CashBookImport, PostsByKindPairsAPaymentWithinToleranceAndMarksOnlyThoseBytes)
{
    const Faktury invoice =
        test::addInvoice(books, {.smefa = "D", .cisfa = 55, .casfa = Decimal::fromScaled(199950, 2)});
    writeBook({{.row = 1, .receipt = 120, .type = "D", .kind = "T", .vat2 = 20, .before = 2000},
               {.row = 2, .expense = 2000, .symbol = 55, .before = 2120}});
    const QByteArray before = test::readFile(rowFile);
    runAndConfirm();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 120,00", "2012/03 34320 DAL 20,00", "2012/03 60400 DAL 100,00",
                            "2012/03 21100 DAL 2000,00", "2012/03 32100 MD 1999,50", "2012/03 54800 MD 0,50"));
    const std::vector<Pokladna> rows = books.pokladna.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].zrupo);
    EXPECT_EQ(rows[0].drfpo, "UC");
    EXPECT_EQ(rows[0].dddpo, "B1");
    // Keeps where the row came from, with desk, period and row number, which sets it apart from a
    // row typed in by hand.
    EXPECT_EQ(rows[0].tip, "VUKw P1 201203 P 1");
    EXPECT_EQ(rows[1].fakpo, invoice.sbofa);
    const Plafa paid = books.plafa.rows().at(0);
    // The log keeps both sides of the pairing: what was paid, and what the invoice lost by it.
    EXPECT_EQ(paid.zcaspl, Decimal(-2000));
    EXPECT_EQ(paid.zcasfa, Decimal::fromScaled(199950, 2));
    EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
    EXPECT_EQ(desk().zustpo, Decimal(120));
    // Rows 1 and 2 came with their own numbers, and the desk's counter goes on after the highest.
    EXPECT_EQ(desk().cispop, 3);

    // Only the marks changed: EXPORT, and the remainders that were not 0 yet.
    EXPECT_THAT(changedFields(before, test::readFile(rowFile)), ElementsAre("EXPORT", "ZBYPO", "ZBYPOM"));
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
    // Lets an independent reader open the file, since the other program must be able to read it
    // after the marks were written into it.
    const QString read = test::runPython(
        "import dbfread, sys\nprint([(r['EXPORT'], r['ZBYPO']) for r in dbfread.DBF(sys.argv[1])])", {rowFile});
    EXPECT_EQ(read.trimmed(), "[(True, 0.0), (True, 0.0)]");

    // Both rows are marked now, so a further run ends without a question and stores nothing.
    run().ok("Nenašel jsem žádné nové pohyby v pokladně.").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
}

// An expense goes out of the cash account, its VAT to the desk's input accounts and the rest to its kind's account.
TEST_F(CashBookImport, PostsAnExpenseTaxDocumentByKindWithItsVatOnTheExpenseSide)
{
    // The VAT account of expenses. Receipts use another setting, whose 34320 appears in the test
    // above.
    books.pokl.all().edit([](Pokl& desk) { desk.ud2pov = 34310; });
    writeBook({{.row = 1, .expense = 121, .type = "D", .kind = "T", .vat2 = 21, .before = 150}});
    runAndConfirm();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 DAL 121,00", "2012/03 34310 MD 21,00", "2012/03 60400 MD 100,00"));
    const Pokladna row = books.pokladna.rows().at(0);
    EXPECT_TRUE(row.zrupo);
    EXPECT_TRUE(row.zbypo.isZero());
    EXPECT_EQ(row.dddpo, "B1");
    // 150 before the row less the 121 paid out.
    EXPECT_EQ(desk().zustpo, Decimal(29));
}

TEST_F(CashBookImport, TakesOneDeskARunAndLeavesLaterMonthsUntouched)
{
    books.pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .cispo = true, .menapo = "Kč"});
    // The files are found whatever the letter case of their names.
    QFile::rename(folder + "/POKLD.DBF", folder + "/pokld.dbf");
    // P2 goes first because it stands first in the file. Its April row is left alone although it
    // is not marked, and the last row is skipped because it is.
    writeBook({{.row = 1, .receipt = 50, .desk = "P2"},
               {.row = 1, .receipt = 80},
               {.row = 2, .receipt = 30, .desk = "P2", .period = 201204},
               {.row = 2, .receipt = 20, .before = 80, .exported = true}});
    run().yes("Přejete si nahrát pokladnu P2 za období 2012/03").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(true, false, false, true));
    runAndConfirm();
    EXPECT_THAT(exportMarks(), ElementsAre(true, true, false, true));
    // One row is still unmarked, but it belongs to a month after the open one, so the answer is
    // the same as for a file without new rows.
    run().ok("Nenašel jsem žádné nové pohyby v pokladně.").finish();

    // Open rows for their whole amount, each in its own desk.
    EXPECT_THAT(journalOf(books), IsEmpty());
    const auto rows = books.pokladna.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].oznpo, "P2");
    EXPECT_EQ(rows[0].anupo, 21120);
    EXPECT_EQ(rows[1].zbypo, Decimal(80));
    EXPECT_FALSE(rows[1].zrupo);
    EXPECT_EQ(books.pokl.find(Pokl::Drupo == "P2")->zustpo, Decimal(50));
}

TEST_F(CashBookImport, PairsForeignAndLaterInvoicesOnceAndLogsWhatTheUndoNeeds)
{
    // A euro invoice of 40,00 EUR at 25 and a supplier's invoice of April.
    const Faktury euros = test::addInvoice(
        books, {.cisfa = 10, .casfa = 1000, .cizmfa = true, .menafa = "EUR", .casmfa = 40, .kursfa = 25, .zbyfam = 40});
    test::addInvoice(books, {.obdfa = Period(201204), .smefa = "D", .cisfa = 20, .casfa = 500});
    // Row 1 overpays the euro invoice by 0,40 and closes it. Row 2 names the same invoice, finds
    // nothing left to pay and stays open for its 1000. Row 3 pays an April invoice in March, so it
    // passes through 39520 in both months.
    writeBook({{.row = 1, .receipt = Decimal::fromScaled(100040, 2), .symbol = 10},
               {.row = 2, .receipt = 1000, .symbol = 10, .before = Decimal::fromScaled(100040, 2)},
               {.row = 3, .expense = 500, .symbol = 20, .before = Decimal::fromScaled(200040, 2)}});
    runAndConfirm();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1000,40", "2012/03 31100 DAL 1000,00", "2012/03 54800 MD -0,40",
                            "2012/03 21100 DAL 500,00", "2012/03 39520 MD 500,00", "2012/04 39520 DAL 500,00",
                            "2012/04 32100 MD 500,00"));
    const Faktury paid = books.faktury.read(euros.recno);
    EXPECT_TRUE(paid.zrufa);
    EXPECT_EQ(paid.zbyfam, Decimal());
    // The invoice lost 1000 crowns and 40 euros, not the 1000,40 that was paid. Undoing the
    // pairing has to give back exactly these.
    const Plafa logged = books.plafa.rows().at(0);
    EXPECT_EQ(logged.zcasfa, Decimal(1000));
    EXPECT_EQ(logged.zcasfam, Decimal(40));
    EXPECT_EQ(logged.zuctpl, "Hotově");
    const auto rows = books.pokladna.rows();
    EXPECT_EQ(rows[1].zbypo, Decimal(1000));
    EXPECT_EQ(rows[2].fobdpo, Period(201204));
}

// Storing and marking are two steps, and the run can end between them. The next one must find the
// row in the books, write only its mark, and leave rows and journal as they are.
TEST_F(CashBookImport, ARunBrokenBeforeItsMarksIsMarkedByTheNextAndNothingIsStoredTwice)
{
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}});
    {
        const ForeignCashBook book = readForeignCashBook(rowFile, folder + "/POKLD.DBF");
        const auto found = nextRun(books, book).value();
        // Called without the marking that the command does afterwards, which stands for a run
        // broken at that point. The result is the count of rows stored.
        EXPECT_EQ(storeCashBookRun(books, book, found, posting::zamkni_hkf(books, "PF")), 1);
    }
    EXPECT_THAT(exportMarks(), ElementsAre(false));
    run().ok("Nenašel jsem žádné nové pohyby v pokladně.").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(true));

    // Also when the broken run left rows before a new one.
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}, {.row = 2, .receipt = 5, .before = 120}});
    runAndConfirm();
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 120,00", "2012/03 60400 DAL 120,00"));

    // A row that was typed in by hand is no row of the other program's, and stops the run.
    writeBook({{.row = 3, .receipt = 40, .before = 125}});
    // Takes number 3, the next one of the desk, and the same amount as the file's row. The number
    // clashes, but without a source of the import it may not pass for the row already taken.
    test::addCashDocument(books, 40);
    run().ok("již byla do pokladny nahrána. Import nelze provést.").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(false));
}

TEST_F(CashBookImport, ARowThatLastYearTookWithoutItsMarkIsNotTakenInTheNewYear)
{
    // Last year's folder stored the row, and the run broke before its mark was written.
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}});
    {
        // The books of the year before, open only in this block. They store the row while the mark
        // in the file stays unset.
        Books lastYear{zq, addFolder("R2011")};
        test::useUsualSetting(lastYear);
        lastYear.pokl.all().edit([](Pokl& desk) { desk.cispo = true; });
        const ForeignCashBook book = readForeignCashBook(rowFile, folder + "/POKLD.DBF");
        const auto found = nextRun(lastYear, book).value();
        EXPECT_EQ(storeCashBookRun(lastYear, book, found, posting::zamkni_hkf(lastYear, "PF")), 1);
    }
    // Links the current books to last year's folder, where the import also looks for rows already
    // taken.
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    EXPECT_FALSE(nextRun(books, readForeignCashBook(rowFile, folder + "/POKLD.DBF")));
    run().ok("Nenašel jsem žádné nové pohyby v pokladně.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    // The row was not stored here, but it is marked all the same, so that later runs need not look
    // for it again.
    EXPECT_THAT(exportMarks(), ElementsAre(true));
}

TEST_F(CashBookImport, ARunWhoseCashPeriodWasClosedMeanwhileStoresNothing)
{
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}});
    const ForeignCashBook book = readForeignCashBook(rowFile, folder + "/POKLD.DBF");
    const auto found = nextRun(books, book).value();
    // The run was chosen while March was open. The store has to check the period again itself,
    // since nothing asks nextRun a second time.
    configure([](Dod& company) { company.dobdp = Period(201204); });
    EXPECT_EQ(test::refusalOf([&] { storeCashBookRun(books, book, found, posting::zamkni_hkf(books, "PF")); }),
              "Pokladna P1 nemohla být nahrána.");
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
}

// Kind Q is not in the list and kind X has account 0. Neither is an error: the rows are stored
// with their whole amount left to post.
TEST_F(CashBookImport, KindsMissingOrWithoutAccountLeaveTheRowOpen)
{
    writeBook({{.row = 1, .receipt = 70, .type = "U", .kind = "Q"},
               {.row = 2, .expense = 30, .type = "D", .kind = "X", .before = 70}});
    runAndConfirm();
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_EQ(books.pokladna.rows().at(1).zbypo, Decimal(-30));
}

// A row went to whatever account its kind named, in the chart or not.
TEST_F(CashBookImport, RefusesWholeAKindAccountThatTheChartLacks)
{
    formats::writeDbf(folder + "/POKLD.DBF",
                      Dataset({{"OZN", Type::Text, 3}, {"UCET", Type::Number, 6}, {"DDD", Type::Text, 2}},
                              {{"T", 60400, "B1"}, {"X", 0, ""}, {"Z", 60999, ""}}));
    // Row 1 could be posted on its own, but a fault in the second kind must keep it out too. The
    // message counts records from 1, and the kind Z is the third in its file.
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 2, .receipt = 5, .type = "U", .kind = "Z", .before = 120}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + folder + "/POKLD.DBF, věta 3: účet 60999 není v účtovém rozvrhu.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));
}

// A tax document posted by its kind takes the kind's tax-document kind, which the VAT return must know, and gives it
// bases and VAT that make up its amount.
TEST_F(CashBookImport, RefusesWholeATaxDocumentOfAnUnknownKindOrWithVatThatDoesNotMakeUpItsAmount)
{
    formats::writeDbf(folder + "/POKLD.DBF",
                      Dataset({{"OZN", Type::Text, 3}, {"UCET", Type::Number, 6}, {"DDD", Type::Text, 2}},
                              {{"T", 60400, "B1"}, {"X", 0, ""}, {"K", 60400, "Q9"}}));
    writeBook({{.row = 1, .receipt = 120, .type = "D", .kind = "T", .vat2 = 20},
               {.row = 2, .receipt = 121, .type = "D", .kind = "K", .vat2 = 21, .before = 120}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + folder + "/POKLD.DBF, věta 3: chybný druh daňového dokladu Q9.").finish();
    // So is one whose bases and VAT do not make up its amount.
    writeBook({{.row = 1, .receipt = 120, .type = "D", .kind = "T", .vat2 = 20},
               {.row = 2, .receipt = 121, .type = "D", .kind = "T", .vat2 = 21, .before = 120, .base2 = 10}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + rowFile + ", věta 2: základy a DPH daňového dokladu neodpovídají jeho částce.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));
}

// The entry form stores no tax document for a company that is no VAT payer, posted or left open.
TEST_F(CashBookImport, RefusesWholeATaxDocumentOfACompanyThatIsNoVatPayer)
{
    configure([](Dod& company) { company.ddph = false; });
    // With the kind T the document would be posted, without one it would be left open; both must
    // be refused. Row 1 is a universal document with VAT of 5, which is no reason to refuse, so
    // the message names record 2.
    for (const char* kind : {"T", ""}) {
        writeBook({{.row = 1, .receipt = 50, .type = "U", .kind = "T", .vat2 = 5},
                   {.row = 2, .receipt = 120, .type = "D", .kind = kind, .vat2 = 20, .before = 50}});
        run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
        user.ok("Soubor " + rowFile + ", věta 2: Firma není plátcem DPH, daňový doklad nelze uložit.").finish();
        EXPECT_THAT(books.pokladna.rows(), IsEmpty());
        EXPECT_THAT(journalOf(books), IsEmpty());
        EXPECT_THAT(exportMarks(), ElementsAre(false, false));
    }
}

// The other program may give a new row the number of a row taken before: marked as taken without being stored, it
// would be lost, so it is refused at its record until it is told apart; the row taken before is still known as such.
TEST_F(CashBookImport, ANewRowOfATakenNumberWithOtherAmountsIsRefusedNotLost)
{
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}});
    runAndConfirm();
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 1, .receipt = 80, .type = "U", .kind = "T", .before = 120}});
    // The refusal comes in place of the question. Not even the first row, which is known as taken,
    // gets its mark in a run that is refused.
    run().ok("Soubor " + rowFile + ", věta 2: řádek 1 je v pokladně už nahrán s jinými částkami.").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));

    // Under a number of its own the row is accepted. The first row is only marked, and the desk
    // goes from 120 to 200.
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 2, .receipt = 80, .type = "U", .kind = "T", .before = 120}});
    runAndConfirm();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    EXPECT_EQ(desk().zustpo, Decimal(200));
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
}

// A row that the file holds twice is one row of the desk; two rows of one number that differ are no row the desk can
// tell apart.
TEST_F(CashBookImport, ARowThatTheFileHoldsTwiceIsTakenOnceAndTwoThatDifferAreRefused)
{
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 1, .receipt = 50, .type = "U", .kind = "T", .before = 120}});
    // Record 2 repeats record 1 and is passed over. Record 3 has the same number with another
    // amount, and the refusal names it and not the harmless repeat.
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + rowFile + ", věta 3: řádek 1 je v souboru už dříve s jinými údaji.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false, false));

    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 1, .receipt = 120, .type = "U", .kind = "T"},
               {.row = 2, .receipt = 50, .type = "U", .kind = "T", .before = 120}});
    runAndConfirm();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 120,00", "2012/03 60400 DAL 120,00",
                                              "2012/03 21100 MD 50,00", "2012/03 60400 DAL 50,00"));
    EXPECT_EQ(desk().zustpo, Decimal(170));
    // The repeated record is marked as well, though it was stored only once. Left unmarked, it
    // would turn up again in the next run.
    EXPECT_THAT(exportMarks(), ElementsAre(true, true, true));
}

// Every row of the test's book names centre 7 for its counter account.
TEST_F(CashBookImport, RefusesWholeACounterCentreThatTheListLacks)
{
    // Centres count only when the company keeps them and the account asks for one. Both switches
    // are set here, the second for 604, under which 60400 falls.
    configure([](Dod& company) { company.dstr = true; });
    books.syucty.where(Syucty::Sucet == 604).edit([](Syucty& account) { account.sstred = true; });
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + rowFile + ", věta 1: středisko 7 není v číselníku středisek.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));

    // The cash account that takes centres takes the desk's, which the list may have lost.
    books.str.append({.scis = 7});
    // With centre 7 now listed, the same row gets past the counter account and fails at the cash
    // account, whose centre comes from the desk and not from the file.
    books.syucty.where(Syucty::Sucet == 211).edit([](Syucty& account) { account.sstred = true; });
    books.pokl.all().edit([](Pokl& desk) { desk.strpo = 4; });
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Pokladna P1: středisko 4 není v číselníku středisek.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));

    books.str.append({.scis = 4});
    runAndConfirm();
    // Each side has its own source: the counter account takes centre 7 from the row, the cash
    // account centre 4 from the desk.
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Ucet == 60400)->str, 7);
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Ucet == 21100)->str, 4);
    EXPECT_THAT(exportMarks(), ElementsAre(true));
}

TEST_F(CashBookImport, RefusesWholeVatThatTheDeskWouldPostToAnAccountThatTheChartLacks)
{
    // A universal document's VAT is not posted.
    books.pokl.all().edit([](Pokl& desk) { desk.ud2pop = 34399; });
    writeBook({{.row = 1, .receipt = 50, .type = "U", .kind = "T", .vat2 = 5},
               {.row = 2, .receipt = 120, .type = "D", .kind = "T", .vat2 = 20, .before = 50}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Pokladna P1: účet DPH 34399 není v účtovém rozvrhu.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));
}

// A payment whose pairing lacked a setting refused the whole run; the statement import leaves such a payment open.
TEST_F(CashBookImport, APairingThatLacksASettingLeavesTheRowOpen)
{
    const Faktury april = test::addInvoice(books, {.obdfa = Period(201204), .smefa = "D", .cisfa = 20, .casfa = 500});
    // The account that carries an expense from one month into another. Without it the March
    // payment cannot reach the April invoice.
    books.pokl.all().edit([](Pokl& desk) { desk.stapov = 0; });
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T", .before = 400},
               {.row = 2, .expense = 500, .symbol = 20, .before = 520}});
    runAndConfirm();
    // Only the first row is posted. The second is stored with all of its −500 open, and both are
    // marked, so the run as a whole has gone through.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 120,00", "2012/03 60400 DAL 120,00"));
    EXPECT_EQ(books.pokladna.rows().at(1).zbypo, Decimal(-500));
    EXPECT_FALSE(books.faktury.read(april.recno).zrufa);
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
}

// Typed in, such a payment would not be paired either: the posting waits until the books' periods agree, or until
// the desk has a cash account that the chart holds.
TEST_F(CashBookImport, APaymentIsLeftOpenWhileTheCompanyPairsNoneAcrossPeriodsOrTheDeskHasNoAccount)
{
    const Faktury invoice = test::addInvoice(books, {.obdfa = Period(201202), .smefa = "D", .cisfa = 20, .casfa = 500});
    // The invoice is of February and the payment of March, so with dneparovat set the pairing
    // would cross periods and is not made.
    books.dod.edit([](Dod& company) { company.dneparovat = true, company.dobdd = Period(201202); });
    writeBook({{.row = 1, .expense = 500, .symbol = 20, .before = 1000}});
    runAndConfirm();
    // Lifts the first hindrance before the second is set, so that the second run stays unpaired
    // only because 21199 is not in the chart.
    books.dod.edit([](Dod& company) { company.dneparovat = false; });
    books.pokl.all().edit([](Pokl& desk) { desk.uctpo = 21199; });
    writeBook({{.row = 2, .expense = 500, .symbol = 20, .before = 500}});
    runAndConfirm();

    EXPECT_THAT(journalOf(books), IsEmpty());
    for (const Pokladna& row : books.pokladna.rows())
        EXPECT_EQ(row.zbypo, Decimal(-500)) << row.cvupo;
    EXPECT_FALSE(books.faktury.read(invoice.recno).zrufa);
    EXPECT_TRUE(books.plafa.rows().empty());
    // The second file replaced the first and holds row 2 alone, hence a single mark.
    EXPECT_THAT(exportMarks(), ElementsAre(true));
}

// The entry form stores no document after which the desk holds less than nothing; nor does a run of rows.
TEST_F(CashBookImport, RefusesWholeARowAfterWhichTheDeskIsBelowZero)
{
    // The desk would fall to 100 − 300 = −200 at record 2, so record 1 is not kept either. The
    // second file goes down to exactly 0, which is allowed.
    writeBook({{.row = 1, .receipt = 100, .type = "U", .kind = "T"},
               {.row = 2, .expense = 300, .type = "U", .kind = "T", .before = 100}});
    run().yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Soubor " + rowFile + ", věta 2: Zůstatek je menší než nula !").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_TRUE(desk().zustpo.isZero());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));

    writeBook({{.row = 1, .receipt = 100, .type = "U", .kind = "T"},
               {.row = 2, .expense = 100, .type = "U", .kind = "T", .before = 100}});
    runAndConfirm();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    EXPECT_TRUE(desk().zustpo.isZero());
}

/// A row file with one change, and what the import says to it.
struct BadBook {
    const char* what;
    // Changes the field list and the values of a book of one row before it is written. Both are
    // passed because a field taken out must lose its value too.
    std::function<void(Fields&, std::vector<Value>&)> change;
    const char* refusal;
};

TEST_F(CashBookImport, RefusesABadSourceWholeAndMarksNothing)
{
    const BadBook bad[] = {
        {"missing field",
         [](Fields& fields, auto& values) {
             // Index 19 is DRUHP. Taking it out of both lists keeps the remaining values under
             // their own fields.
             fields.erase(fields.begin() + 19);
             values.erase(values.begin() + 19);
         },
         "POKLADNA.DBF chybí pole DRUHP."},
        {"field of another type",
         [](Fields& fields, auto& values) {
             // The name is there but the type is text, and the import treats that like a field
             // that is missing.
             fields[3] = {"CVUPO", Type::Text, 6};
             values[3] = "1";
         },
         "POKLADNA.DBF chybí pole CVUPO."},
        {"number too long",
         [](Fields& fields, auto& values) {
             // The field is widened so that a number of eleven digits fits into the file. The
             // refusal then comes from the reading of CVUPO and not from the writing of the test's
             // file.
             fields[3].width = 12;
             values[3] = Decimal(12345678901);
         },
         "POKLADNA.DBF, věta 1: pole CVUPO má nepřípustnou hodnotu."},
        {"impossible period", [](Fields&, auto& values) { values[2] = 201213; },
         "POKLADNA.DBF, věta 1: pole OBDPO má nepřípustnou hodnotu."},
        {"no date", [](Fields&, auto& values) { values[5] = QDate(); },
         "POKLADNA.DBF, věta 1: pole DATPO má nepřípustnou hodnotu."},
        // Its journal would take the receipt and the desk's balance the difference.
        {"receipt and expense", [](Fields&, auto& values) { values[8] = Decimal(3); },
         "POKLADNA.DBF, věta 1: řádek má příjem i výdej."},
    };
    for (const BadBook& each : bad) {
        SCOPED_TRACE(each.what);
        Fields fields = vukwFields;
        std::vector<Value> values = valuesOf({.receipt = 10});
        each.change(fields, values);
        formats::writeDbf(rowFile, Dataset(fields, {values}));
        // Compared as bytes afterwards, because a refused file may not even have its marks
        // rewritten.
        const QByteArray before = test::readFile(rowFile);
        run().ok(each.refusal).finish();
        EXPECT_EQ(test::readFile(rowFile), before);
    }
    // The 29th of February of a year without one is no date either.
    writeBook({{.receipt = 10}});
    QByteArray leapless = test::readFile(rowFile);
    // The date is exchanged in the raw bytes, as a QDate cannot hold a 29 February 2013. The count
    // makes sure that the digits occur once and nothing else is changed.
    ASSERT_EQ(leapless.count("20120311"), 1);
    startFolder.write("vukw/POKLADNA.DBF", leapless.replace("20120311", "20130229"));
    run().ok("Soubor " + rowFile + ": záznam 1 má poškozené pole DATPO.").finish();
    // QByteArray::replace works in place, so leapless already holds the bad date and equals what
    // was written.
    EXPECT_EQ(test::readFile(rowFile), leapless);
    // Tables that the codec cannot read lack the fields that the import needs.
    startFolder.write("vukw/POKLADNA.DBF", "not a table");
    run().ok("V souboru " + rowFile + " chybí pole EXPORT.").finish();
    EXPECT_EQ(test::readFile(rowFile), "not a table");
    writeBook({{.receipt = 10}});
    const QByteArray book = test::readFile(rowFile);
    startFolder.write("vukw/POKLD.DBF", QByteArray(40, '\x03'));
    run().ok("V souboru " + folder + "/POKLD.DBF chybí pole OZN.").finish();
    EXPECT_EQ(test::readFile(rowFile), book);
    QFile::remove(folder + "/POKLD.DBF");
    run().ok("Nenašel jsem soubor pokladny").finish();
    // A folder of our own data is not the other program's.
    books.nastimp.all().edit([](Nastimp& settings) { settings.soubvf = ""; });
    run().ok("Nastavte cestu importu pokladny.").finish();
    books.nastimp.all().edit([&](Nastimp& settings) { settings.soubvf = books.folder; });
    run().ok("Nastavte cestu importu pokladny.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
}

// The other program's row number is kept, and the desk goes on after it: one that leaves the desk's counter no next
// number must not bring it round to a number that rows have already.
TEST_F(CashBookImport, RefusesARowNumberAfterWhichTheDeskHasNoNextNumber)
{
    Fields fields = vukwFields;
    // The usual width of 6 could not hold the ten digits of the number below.
    fields[3].width = 10;
    std::vector<Value> values = valuesOf({.receipt = 10});
    // The highest value of 32 unsigned bits. One more would wrap round to 0, so the desk would
    // start again at numbers already given.
    values[3] = Decimal(4294967295);
    formats::writeDbf(rowFile, Dataset(fields, {values}));
    const int counter = desk().cispop;
    run().yes("Přejete si nahrát pokladnu P1").ok("Číselná řada řádků pokladny P1 je vyčerpána !").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_EQ(desk().cispop, counter);
    EXPECT_THAT(exportMarks(), ElementsAre(false));
}

// The rows, in CZK, set the desk's balance in its currency from their CZK figures.
TEST_F(CashBookImport, RefusesADeskKeptInAForeignCurrencyBeforeItAsksAndAgainInTheStore)
{
    writeBook({{.row = 1, .receipt = 120, .type = "U", .kind = "T"}, {.row = 2, .receipt = 30, .before = 120}});
    const QByteArray file = test::readFile(rowFile);
    const ForeignCashBook book = readForeignCashBook(rowFile, folder + "/POKLD.DBF");
    // Chosen while the desk is still in crowns. The command below refuses before its question, but
    // this run is already past that point, so the store has to refuse it by its own check.
    const CashBookRun chosen = nextRun(books, book).value();
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) {
        desk.cizmpo = true;
        desk.menapo = "EUR";
        desk.zustpo = 1000;
        desk.zustmpo = 40;
    });
    const QString refusal = "Soubor " + rowFile + ": pohyby v Kč nelze nahrát do pokladny P1, která je vedena v EUR.";
    run().ok(refusal).finish();
    EXPECT_EQ(test::refusalOf([&] { storeCashBookRun(books, book, chosen, posting::zamkni_hkf(books, "PF")); }),
              refusal);
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    // Both balances must survive. Had the rows gone in, the 40 euros would have been replaced by a
    // figure in crowns.
    EXPECT_EQ(std::pair(desk().zustpo, desk().zustmpo), std::pair(Decimal(1000), Decimal(40)));
    EXPECT_EQ(test::readFile(rowFile), file);
}

TEST_F(CashBookImport, StoresNothingWhileAnotherStationHoldsTheDeskOrTheDocuments)
{
    writeBook({{.receipt = 10}});
    test::Workstation other(*this);
    {
        Pokl desk = other.books.pokl.find(Pokl::Drupo == "P1").value();
        const Lock held = other.books.pokl.lock(desk);
        // The locked desk is noticed before the question, so the messages follow the start
        // directly.
        run().ok("POKL").ok("Pokladna P1 nemohla být nahrána.").finish();
    }
    {
        // Here only the documents are held. That shows first when the import asks for its posting
        // locks, after the question was confirmed.
        const posting::PostingLocks held = posting::zamkni_hkf(other.books, "F");
        run().yes("Přejete si nahrát pokladnu P1").ok("FAKTURY").ok("Import nebyl proveden.").finish();
    }
    // Both locks were released with their blocks, so this run ends only because the user declines.
    run().no("Přejete si nahrát pokladnu P1").ok("Pokladna nemohla být nahrána.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));
}

} // namespace
} // namespace obrix::cash

/*
 * Checks the list of packaging deposits, the revenue export of a cost centre and the right that
 * the debtor commands ask for. The fixture holds one invoice of March 2012, posted in this year's
 * journal, and one of December 2011, posted in the folder of 2011. The deposit tests change where
 * the earlier journals lie, whose they are or how they are laid out, and read the exported sums.
 * The revenue test uses the same postings for its account of class 6.
 */
#include "debtors/commands.h"
#include "debtors/rules/packaging_deposits.h"
#include "debtors/tests/receivables_fixture.h"
#include "framework/formats/dbf.h"
#include "masterdata/rules/previous_years.h"

namespace obrix::debtors::test {

namespace {

using testing::ElementsAre;

// The fields from dtyp to dintcis tie the line to its invoice, and the revenue of a centre is
// looked up by these values. Amounts are given as debit, then credit.
Hlaknif invoiceLine(const Faktury& invoice, int account, const Decimal& md, const Decimal& dal)
{
    return {.obdobi = invoice.obdfa,
            .ucet = account,
            .md = md,
            .dal = dal,
            .dtyp = "FO",
            .ddruh = invoice.drufa,
            .dobdobi = invoice.obdfa,
            .dintcis = invoice.sbofa};
}

/// 2012031 of March, posted with a deposit of 260.00 on 32400, and 2111090 of December 2011, carried open, whose
/// deposit of 500.00 lies in the journal of 2011.
struct Deposits : Receivables {
    Deposits()
    {
        // The debit of 2,420.00 equals the credits of 1,800.00, 360.00 and 260.00, of which only
        // the last is a deposit.
        march = owes(101, 2012031, 2420, QDate(2012, 3, 20), {.obdfa = Period(201203), .sbofa = 31});
        books.hlaknif.append(invoiceLine(march, 31100, 2420, 0));
        books.hlaknif.append(invoiceLine(march, 60200, 0, 1800));
        books.hlaknif.append(invoiceLine(march, 34320, 0, 360));
        books.hlaknif.append(invoiceLine(march, 32400, 0, 260));
        // A line of another document, BP instead of FO, with the same number 31 on the same
        // account. Its 999.00 must not reach the invoice.
        books.hlaknif.append({.ucet = 32400, .dal = 999, .dtyp = "BP", .ddruh = "B1", .dintcis = 31});
        december = owes(104, 2111090, 500, QDate(2011, 12, 31), {.obdfa = Period(201112), .sbofa = 90});

        Books previous(zq, addFolder("2011"));
        previous.hlaknif.append(invoiceLine(december, 32400, 0, 500));
        // A debit lowers the deposit. With the line below, the December invoice comes to 500.00
        // less 20.00 plus 7.00, which is 487.00.
        previous.hlaknif.append(invoiceLine(december, 32410, 20, 0));
        // The oldest journals key a line by its note.
        previous.hlaknif.append({.ucet = 32400, .dal = 7, .pozn = "FO-OF/90/ záloha"});
        configure([](Dod& company) {
            company.dcknihas = "2011";
            company.dcroky = masterdata::previousYearsMemo({{2011, "2011"}}, 2012);
        });
    }

    QStringList deposits(const std::function<void()>& choose = {})
    {
        const QString file = station.path(QString("zalohy%1.xls").arg(++files));
        user.run(addCommands, "t0neplz");
        if (choose)
            choose();
        user.click("export");
        // Each year's search is announced for a while.
        searches = 0;
        // The notices are read away before the file is picked, and their count tells how many
        // journals were searched.
        for (; user.noticeHolds(); ++searches)
            user.readNotice();
        user.pick(file).ok("Uloženo do souboru " + file).finish();
        QStringList rows;
        for (const QString& row : rowsOfWorkbook(file))
            rows << row.section('|', 2, 2) + '|' + row.section('|', 7, 7);
        return rows;
    }

    Faktury march, december;
    int files = 0;
    int searches = 0;
};

TEST_F(Deposits, SumsTheDepositsOfThisYearAndOfTheYearOfTheInvoice)
{
    EXPECT_THAT(deposits(), ElementsAre("VARS|ZALOHA", "2111090|487", "2012031|260"));
    EXPECT_EQ(searches, 2) << "this year's journal and that of 2011";
    // By default both 32400 and 32410 count. On 32410 alone only the debit of 20.00 is left, and
    // the March invoice stays listed with 0.
    EXPECT_THAT(deposits([&] {
                    user.choose("Druh účtu", "Analytický účet");
                    EXPECT_EQ(user.value("Analytický účet"), "32400");
                    user.fill("Analytický účet", "32410");
                }),
                ElementsAre("VARS|ZALOHA", "2111090|-20", "2012031|0"));
}

TEST_F(Deposits, ThisYearsJournalListedForAnEarlierYearCountsOnce)
{
    books.hlaknif.append(invoiceLine(december, 32400, 0, 100));
    // The path given for 2011 now leads to this year's own folder. Read a second time, its line of
    // 100.00 would give 200.00.
    configure([](Dod& company) { company.dcroky = masterdata::previousYearsMemo({{2011, "./CIS"}}, 2012); });
    EXPECT_THAT(deposits(), ElementsAre("VARS|ZALOHA", "2111090|100", "2012031|260"));
}

TEST_F(Deposits, AnEarlierYearOfAnotherFirmAddsNothing)
{
    // The firms are told apart by the company number dico. When it differs, the folder is left out
    // and the December invoice stays listed with 0.
    configure([](Dod& company) { company.dico = 12345678; });
    Books(zq, station.path("2011")).dod.edit([](Dod& year) {
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    EXPECT_THAT(deposits(), ElementsAre("VARS|ZALOHA", "2111090|0", "2012031|260"));
}

TEST_F(Deposits, ReadsAnOlderJournalWithoutDocumentTypesAndChangesNothingThere)
{
    owes(104, 2010077, 300, QDate(2011, 1, 15), {.obdfa = Period(201012), .sbofa = 77});
    const QString folder = startFolder.path() + "/2010";
    QDir().mkpath(folder);
    formats::DbfWriter journal(folder + "/HLAKNIF.DBF",
                               {{.name = "UCET", .type = FieldType::Number, .width = 8},
                                {.name = "MD", .type = FieldType::Number, .width = 16, .decimals = 2},
                                {.name = "DAL", .type = FieldType::Number, .width = 16, .decimals = 2},
                                {.name = "POZN", .width = 30}});
    // Without columns for the document, an invoice is known only from the note. Just the first
    // note fits: FO-OF/77 lacks the closing slash, and BP-B1/77/ names another document. Their
    // 1,000.00 and 2,000.00 would show in the sum.
    for (const auto& [note, amount] :
         {std::pair("FO-OF/77/ vratné obaly", 40), std::pair("FO-OF/77", 1000), std::pair("BP-B1/77/", 2000)}) {
        const std::vector<Value> row{Value(32400), Value(0), Value(amount), Value(note)};
        journal.append(row);
    }
    journal.commit();
    // The old journal must stay the same byte for byte, and no database file may appear beside it.
    const QByteArray before = readFile(folder + "/HLAKNIF.DBF");
    configure([](Dod& company) {
        company.dcroky = masterdata::previousYearsMemo({{2010, "2010"}, {2011, "2011"}}, 2012);
    });
    EXPECT_THAT(deposits(), testing::Contains("2010077|40"));
    EXPECT_EQ(readFile(folder + "/HLAKNIF.DBF"), before);
    EXPECT_FALSE(QFile::exists(folder + "/" + Store::databaseFileName));
}

TEST_F(Deposits, AnInvoiceOfTheSpringOfAYearFromJulyToJuneIsLookedForInThatYearsJournal)
{
    const Faktury may = owes(104, 2112050, 500, QDate(2012, 3, 1), {.obdfa = Period(201205), .sbofa = 50});
    Books previous(zq, startFolder.path() + "/2011");
    previous.hlaknif.append(invoiceLine(may, 32400, 0, 150));
    // The current year now runs from July 2012 to June 2013, so May 2012 falls in the one from
    // July 2011 to June 2012, which is listed as 2011.
    configure([](Dod& company) {
        company.dobdu1 = Period(201207);
        company.dobdu2 = Period(201306);
    });
    EXPECT_THAT(deposits(), ElementsAre("VARS|ZALOHA", "2111090|487", "2112050|150", "2012031|260"));
}

TEST(DepositKeys, ComeFromTheDocumentOrFromTheNote)
{
    // The document's own fields go before the note. A key taken from the note needs the closing
    // slash, since FO-OF/12 could just as well begin FO-OF/123.
    EXPECT_EQ(depositKeyOfLine("FO", "OF", 12, "x"), "FO-OF/12/");
    EXPECT_EQ(depositKeyOfLine("", "", 0, "FO-OF/12/ text"), "FO-OF/12/");
    EXPECT_EQ(depositKeyOfLine("", "", 0, "FO-OF/12"), "");
}

TEST_F(Deposits, TakesTheStateAtAPeriodEndAndSaysWhenNothingIsLeft)
{
    books.faktury.edit(march, [](Faktury& row) { row.zbyfa = 0, row.zrufa = true; });
    EXPECT_THAT(deposits(), ElementsAre("VARS|ZALOHA", "2111090|487"));
    // The list of what was open at a period's end says which end.
    const auto printed = [&] {
        while (user.noticeHolds())
            user.readNotice();
        const QString text = user.printed();
        user.finish();
        return text;
    };
    user.run(addCommands, "t0neplz").tick("Stav na konci období:").fill("Konec období", "2012/02").click("tisk");
    EXPECT_THAT(printed(), HasText("účet 324, stav na konci období 2012/02"));
    user.run(addCommands, "t0neplz").click("tisk");
    EXPECT_THAT(printed(), testing::Not(HasText("stav na konci")));
    // Both invoices are of later periods, December 2011 and March 2012, so the first selection is
    // already empty.
    user.run(addCommands, "t0neplz").tick("Stav na konci období:").fill("Konec období", "2011/10").click("tisk");
    user.ok("Žádná faktura neodpovídá podmínce (1.výběr).").finish();
    // Here it is the due date that leaves nothing, and the message does not mention the first
    // selection.
    user.run(addCommands, "t0neplz").fill("Data splatnosti:", "01.01.2013").click("tisk");
    user.ok("Žádná faktura neodpovídá podmínce").finish();
}

TEST_F(Deposits, ExportsTheRevenueOfACentre)
{
    // Issued and settled in February, before the range, so it is left out. The next one was issued
    // in February too, but comes in by its settlement on 2 March.
    addInvoice(books, {.cisfa = 2012040,
                       .casfa = 100,
                       .zbyfa = 0,
                       .zrufa = true,
                       .prifa = QDate(2012, 2, 1),
                       .zplfa = QDate(2012, 2, 28)});
    addInvoice(books, {.cisfa = 2012041,
                       .casfa = 100,
                       .zbyfa = 0,
                       .zrufa = true,
                       .prifa = QDate(2012, 2, 1),
                       .zplfa = QDate(2012, 3, 2)});
    addInvoice(books, {.cisfa = 2012042, .casfa = 100, .strfa = 5});
    const QString file = station.path("vynosy.xls");
    user.run(addCommands, "rb_vynos");
    EXPECT_EQ(user.value("Pro interval:"), "01.03.2012");
    user.click("Export").pick(file).ok("Uloženo do souboru " + file);
    QStringList rows;
    for (const QString& row : rowsOfWorkbook(file))
        rows << row.section('|', 4, 4) + '|' + row.section('|', 7, 7);
    // The two unsettled invoices come in whatever their dates. The 1,800.00 is the credit on
    // 60200, while the December invoice has no line of class 6 in this year's journal.
    EXPECT_THAT(rows, ElementsAre("CISFA|VYNOS", "2012031|1800", "2111090|0", "2012041|0"));
    user.fill("Středisko", "7").click("Export").ok("Nebyly nalezeny žádné faktury, které by vyhovovaly podmínce.");
    user.click("Konec").finish();
}

// The revenue of a centre shows customer invoices and their postings as much as any list of debtors does.
TEST_F(Receivables, EveryListOfDebtorsAsksForTheRightToCustomerReports)
{
    // The right pr_dk alone opens none of the commands below. With pr_ok added, rb_vynos opens.
    station.rights = {.pr_dk = true};
    for (const QString command : {"t0nepl", "t0post", "t0prum", "t0neplz", "rb_vynos", "insolv", "bloky_pohl",
                                  "eml_upom", "t0upom(true)", "t3spar('O')"})
        user.run(addCommands, command).ok("Nemáte právo přístupu").finish();
    station.rights.pr_ok = true;
    user.run(addCommands, "rb_vynos").click("Konec").finish();
}

} // namespace

} // namespace obrix::debtors::test

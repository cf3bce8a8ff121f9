#include "debtors/commands.h"
#include "debtors/rules/payment_delays.h"
#include "debtors/tests/receivables_fixture.h"
#include "posting/rules/settlement.h"
#include "support/core/files.h"

namespace obrix::debtors::test {

namespace {

using testing::ElementsAre;

/// Customer 102 paid 2012003 of January in two parts and 2012009 of February early, and in January 2111088, which
/// 2011 carried over open.
struct Delays : Receivables {
    Delays()
    {
        books.afm.append({.fcis = 102, .fna1 = "Kovo Jihlava", .fobe = "Jihlava"});
        configure([](Dod& company) {
            company.dobds1 = Period(201101);
            company.dobds2 = Period(201112);
            company.dobdu1 = Period(201201);
            company.dobdu2 = Period(201212);
            company.dcknihas = "2011";
        });
        const Faktury january = owes(102, 2012003, 100000, QDate(2012, 1, 31), {.obdfa = Period(201201)});
        const Faktury february = owes(102, 2012009, 50000, QDate(2012, 2, 29), {.obdfa = Period(201202)});
        const Faktury carried = owes(102, 2111088, 10000, QDate(2011, 12, 31), {.obdfa = Period(201112), .sbofa = 88});
        pay(january, 40000, QDate(2012, 2, 10));
        pay(january, 60000, QDate(2012, 3, 1));
        pay(february, 50000, QDate(2012, 2, 24));
        pay(carried, 10000, QDate(2012, 1, 17));
        Books previous(zq, addFolder("2011"));
        Faktury old = carried;
        old.zbyfa = carried.casfa;
        old.zrufa = false;
        previous.faktury.append(old);
    }

    void pay(const Faktury& invoice, const Decimal& amount, const QDate& day)
    {
        Plafa row{.zdatum = day, .zplatba = "B", .zdatpl = day, .zcasfa = amount};
        posting::describe(row, invoice);
        books.plafa.append(row);
        books.faktury.edit(invoice, [&](Faktury& now) { posting::lowerRemainder(now, amount, {}); });
    }

    QStringList exported(const QString& layout)
    {
        const QString file = station.path(layout.left(3) + ".xls");
        user.run(addCommands, "t0prum").fill("Období vystavení:", "2011/12").choose("Sestava:", layout);
        user.click("export").pick(file).ok("Uloženo do souboru " + file).finish();
        return rowsOfWorkbook(file);
    }
};

TEST_F(Delays, WeighsTheDelaysOfBothYearsByTheirAmounts)
{
    EXPECT_THAT(exported("Odběratel celkem"), ElementsAre("CFMFA|UHRADA|POCDNU|TISDNU|PRUMER|NAZEV1|NAZEV2|MESTO",
                                                          "102|160000|52|2120|13.25|Kovo Jihlava||Jihlava"));
    QStringList days;
    for (const QString& row : exported("Po fakturách"))
        days << row.section('|', 4, 5) + '|' + row.section('|', 9, 9);
    EXPECT_THAT(days, ElementsAre("VAR_S|UHRADA|POCDNU", "2111088|10000|17", "2012003|40000|10", "2012003|60000|30",
                                  "2012009|50000|-5"));
}

// Its progress texts stand as they are in every language of the interface.
TEST_F(Delays, TellsHowFarItIsInCzechInEveryLanguage)
{
    station.txjazyk = 1;
    exported("Odběratel celkem");
    EXPECT_THAT(user.takeNotices(), testing::IsSupersetOf({"Vybírám úhrady k fakturám", "Počítám průměry"}));
}

TEST_F(Delays, PullsTheRangeWithinTheTwoYears)
{
    const auto invoicesOf = [&](int from, int to) {
        QStringList found;
        for (const DelayRow& row :
             paymentDelays(books, {.obd1 = Period(from), .obd2 = Period(to)}, QDate(2012, 4, 1)).rows)
            found << QString::number(row.cisfa);
        return found;
    };
    // Before the previous year and within it: the previous year alone.
    EXPECT_THAT(invoicesOf(200901, 201112), ElementsAre("2111088"));
    // Past the current year: both years, up to its end.
    EXPECT_THAT(invoicesOf(201112, 201512), ElementsAre("2111088", "2012003", "2012003", "2012009"));
    // Wholly past it: its last month alone; wholly before the previous year: its first month alone.
    EXPECT_THAT(invoicesOf(201501, 201502), testing::IsEmpty());
    EXPECT_THAT(invoicesOf(200901, 200902), testing::IsEmpty());
    // A range turned round ends where it starts.
    EXPECT_THAT(invoicesOf(201202, 201201), ElementsAre("2012009"));
}

// The heading names the periods that the figures cover, not a wider range typed.
TEST_F(Delays, PrintsThePeriodsThatItCovered)
{
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2005/01").click("tisk");
    const QString printed = user.printed();
    EXPECT_THAT(printed, HasText("Faktury vystavené v období 2011/01 - "));
    EXPECT_THAT(printed, testing::Not(HasText("2005/01")));
    user.finish();
}

TEST_F(Delays, CountsAJanuaryPaymentOfLastYearsLogOnceWhenItCameOverAndWasPairedAgain)
{
    // Last year's folder paired 2111088 with a January bank item before the turn of the year; the item came over open
    // and was paired again here. A January cash payment of 2111077 stayed in last year's folder alone.
    Books previous(zq, station.path("2011"));
    const auto pairedThere = [&](const Faktury& invoice, const QString& kind, const QString& id, const QDate& day) {
        Plafa row{.zdatum = day, .zidpl = id, .zplatba = kind, .zobdpl = Period(201201), .zdatpl = day};
        row.zcasfa = invoice.casfa;
        posting::describe(row, invoice);
        previous.plafa.append(row);
    };
    const Faktury carried = books.faktury.find(Faktury::Cisfa == 2111088).value();
    pairedThere(carried, "B", "B0000000017", QDate(2012, 1, 17));
    books.platby.append({.id = "B0000000017", .obdpl = Period(201201), .banpl = "B1", .caspl = 10000});
    books.plafa.edit(books.plafa.find(Plafa::Zcisfa == 2111088).value(),
                     [](Plafa& row) { row.zidpl = "B0000000017", row.zobdpl = Period(201201); });
    Faktury stayed = carried;
    stayed.cisfa = 2111077, stayed.sbofa = 77, stayed.casfa = 5000, stayed.id = "O0000000077";
    previous.faktury.append(stayed);
    pairedThere(stayed, "P", "P0000000005", QDate(2012, 1, 5));

    QStringList days;
    for (const QString& row : exported("Po fakturách"))
        days << row.section('|', 4, 5) + '|' + row.section('|', 9, 9);
    EXPECT_THAT(days, ElementsAre("VAR_S|UHRADA|POCDNU", "2111077|5000|5", "2111088|10000|17", "2012003|40000|10",
                                  "2012003|60000|30", "2012009|50000|-5"));
}

TEST_F(Delays, ShowsADecemberPaymentOfAJanuaryInvoiceThatLastYearsFolderHeldWhereItsLinesCameOver)
{
    // Last year's folder held two January invoices and paid them with December payments that stayed there. The cash
    // payment of 2012005 came over as its January line, so the invoice came over paid; no line of the bank payment of
    // 2012006 came over, so that invoice came over owing its whole amount.
    Books previous(zq, station.path("2011"));
    const auto paidInDecember = [&](int symbol, const Decimal& amount, const QString& kind, const QString& id) {
        const Faktury invoice =
            owes(102, symbol, amount, QDate(2012, 1, 15), {.obdfa = Period(201201), .sbofa = symbol % 100});
        Plafa row{.zdatum = QDate(2012, 1, 2),
                  .zobd = Period(201201),
                  .zidpl = id,
                  .zplatba = kind,
                  .zobdpl = Period(201112),
                  .zdatpl = QDate(2011, 12, 20),
                  .zcasfa = amount};
        posting::describe(row, invoice);
        previous.plafa.append(row);
        Faktury there = invoice;
        there.recno = 0;
        previous.faktury.append(there);
        return invoice;
    };
    const Faktury cash = paidInDecember(2012005, 20000, "P", "P0000001220");
    paidInDecember(2012006, 7000, "B", "B0000001220");
    books.faktury.edit(cash, [](Faktury& now) { posting::lowerRemainder(now, Decimal(20000), {}); });
    books.hlaknif.append({.obdobi = Period(201201),
                          .dal = Decimal(20000),
                          .dtyp = "PP",
                          .ddruh = "P1",
                          .dobdobi = Period(201112),
                          .dintcis = 1220,
                          .did = "P0000001220",
                          .styp = "FO"});

    QStringList days;
    for (const QString& row : exported("Po fakturách"))
        days << row.section('|', 4, 5) + '|' + row.section('|', 7, 7) + '|' + row.section('|', 9, 9);
    // The workbook holds the days of payment as day numbers: 40897 is 20 December 2011.
    EXPECT_THAT(days, ElementsAre("VAR_S|UHRADA|DAT_PLATBY|POCDNU", "2111088|10000|40925|17", "2012003|40000|40949|10",
                                  "2012003|60000|40969|30", "2012005|20000|40897|-26", "2012006|7000||76",
                                  "2012009|50000|40963|-5"));
}

TEST_F(Delays, CutsTheNamesToTheirWidth)
{
    books.afm.edit(books.afm.find(Afm::Fcis == 102).value(),
                   [](Afm& partner) { partner.fna1 = "Kovovýroba a strojírny Vysočina Jihlava a.s."; });
    // The layout, and where its export writes the name.
    for (const auto& [layout, column] : {std::pair("Odběratel celkem", 5), std::pair("Po fakturách", 1)}) {
        const QStringList rows = exported(layout);
        ASSERT_GT(rows.size(), 1);
        EXPECT_EQ(rows[1].section('|', column, column), "Kovovýroba a strojírny Vysočin") << layout;
    }
}

TEST_F(Delays, CountsAWriteOffFromTheDayItWasPostedAndAnEarlyPaymentNegative)
{
    const Faktury written = owes(102, 2012016, 300, QDate(2012, 2, 10), {.obdfa = Period(201202)});
    Plafa row{.zdatum = QDate(2012, 3, 10), .zplatba = "U", .zdatpl = QDate(2012, 2, 1), .zcasfa = 300};
    posting::describe(row, written);
    books.plafa.append(row);
    books.faktury.edit(written, [](Faktury& now) { posting::lowerRemainder(now, 300, {}); });
    QStringList days;
    for (const QString& exported : exported("Po fakturách"))
        days << exported.section('|', 4, 4) + '|' + exported.section('|', 9, 9);
    EXPECT_THAT(days, testing::Contains("2012016|29"));
    EXPECT_THAT(days, testing::Contains("2012009|-5"));
}

TEST_F(Delays, CountsAnOpenRemainderAsPaidTodayAndSaysWhatItCouldNotRead)
{
    owes(102, 2012015, 1000, QDate(2012, 3, 21), {.obdfa = Period(201202)});
    configure([](Dod& company) { company.dcknihas = "CHYBI"; });
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2011/12").choose("Sestava:", "Po fakturách");
    user.click("tisk");
    EXPECT_THAT(user.message().toStdString(),
                testing::MatchesRegex("Minulý rok nebyl započten: soubor .*CHYBI.*FAKTURY.DBF nelze přečíst."));
    user.ok("Minulý rok nebyl započten");
    const QString printed = user.printed();
    EXPECT_THAT(printed, HasText("2012015 | 1 000,00 | 21.03.2012 | 31.03.2012 | 1 000,00 | 10 | 10,00"));
    EXPECT_THAT(printed, testing::Not(HasText("2111088")));
    user.finish();

    books.faktury.all().remove();
    user.run(addCommands, "t0prum").click("tisk").ok("Soubor faktur neobsahuje data");
    user.ok("Žádná faktura neodpovídá podmínce").finish();
}

TEST_F(Delays, LeavesOutLastYearWhosePathLeadsToThisYearsFolder)
{
    // Read as last year's, this folder would count the payment of the carried 2111088 twice.
    configure([](Dod& company) { company.dcknihas = "./CIS/"; });
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2011/12").choose("Sestava:", "Po fakturách");
    user.click("tisk");
    EXPECT_EQ(user.message(),
              "Minulý rok nebyl započten. Cesta k minulému roku vede do dat tohoto roku:\n" + books.folder);
    user.ok("Minulý rok nebyl započten");
    const QString printed = user.printed();
    EXPECT_THAT(printed, HasText("2012009"));
    EXPECT_THAT(printed, testing::Not(HasText("2111088")));
    user.finish();

    // A report of this year alone reads nothing of last year, and so has nothing to tell of its path.
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2012/01").choose("Sestava:", "Po fakturách");
    EXPECT_THAT(user.click("tisk").printed(), HasText("2012003"));
    user.finish();
}

TEST_F(Delays, LeavesOutLastYearOfAnotherFirm)
{
    configure([](Dod& company) { company.dico = 12345678; });
    Books(zq, station.path("2011")).dod.edit([](Dod& year) {
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2011/12").choose("Sestava:", "Po fakturách");
    user.click("tisk");
    EXPECT_THAT(user.message().toStdString(),
                testing::MatchesRegex("Minulý rok nebyl započten. Složka .*2011 obsahuje data jiné firmy \\(IČO "
                                      "87654321\\)."));
    user.ok("Minulý rok nebyl započten");
    EXPECT_THAT(user.printed(), testing::Not(HasText("2111088")));
    user.finish();
}

TEST_F(Delays, FindsNoInvoiceWhenLastYearsPaymentsCannotBeRead)
{
    books.faktury.all().edit([](Faktury& invoice) { invoice.obdfa = Period(201206); });
    // Last year's log is left only as a damaged DBF file.
    const QDir previous(station.path("2011"));
    obrix::test::runPython("import sqlite3, sys\n"
                           "sqlite3.connect(sys.argv[1]).executescript('DROP TABLE IF EXISTS PLAFA;"
                           " DELETE FROM _tables WHERE name = \"PLAFA\"')",
                           {previous.filePath("obrix.db")});
    QFile log(previous.filePath("PLAFA.DBF"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("not a table");
    log.close();
    user.run(addCommands, "t0prum").fill("Období vystavení:", "2011/12");
    user.click("Partneři od").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Adresář partnerů");
    user.press(Qt::Key_Escape).click("tisk");
    EXPECT_THAT(user.message().toStdString(), testing::MatchesRegex("Minulý rok nebyl započten: .*PLAFA.DBF.*"));
    user.ok("Minulý rok nebyl započten").ok("Žádná faktura neodpovídá podmínce").finish();
    EXPECT_TRUE(user.paper.take().isEmpty());
}

} // namespace

} // namespace obrix::debtors::test

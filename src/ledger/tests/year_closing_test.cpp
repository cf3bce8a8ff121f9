/*
 * Checks the year closing by running the command puzaver against two sets of books, last year's in
 * a folder of its own and this year's, and comparing the ledger lines that both hold afterwards.
 * The fixture fills last year with a few lines and points this year's company record at it; its
 * helpers drive the dialogs and turn stored lines into texts or balances. The tests then vary the
 * lines, the company records or the locks between runs. The plain command writes the closing
 * document 99999 into the old year and the opening document 0 into the new one, while
 * puzaver(true) leaves the old year without a closing document.
 */
#include "framework/formats/dbf.h"
#include "ledger/commands.h"
#include "ledger/rules/year_closing.h"
#include "posting/tests/form_fixture.h"
#include "support/books/sample_year.h"
#include "support/core/files.h"

#include <map>

namespace obrix::ledger {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Last year: an opening of 5 000 in cash, costs of 1 200, sales of 3 000 and, under the pairing mark A, 1 000. Lines
/// that the closing must not read: an exported sale and a document of the closing period.
struct YearClosingTest : posting::PostingForms {
    YearClosingTest() : previous(zq, addFolder("2011"))
    {
        // The expected sums follow from these lines: 21100 ends at 5 000 - 1 200 = 3 800, 31100 at
        // 3 000 + 1 000 = 4 000 and 41100 at 5 000 on DAL, and the result is 4 000 - 1 200 = 2
        // 800.
        test::postToLedger(previous, Period(201100), 21100, 41100, 5000, 0);
        test::postToLedger(previous, Period(201102), 50100, 21100, 1200);
        test::postToLedger(previous, Period(201113), 50100, 21100, 999, 5);
        addSale(Period(201105), 3000);
        addSale(Period(201106), 1000, "A");
        addSale(Period(201107), 777);
        // The 777 stands in Md on one line of the sale and in Dal on the other, so both conditions
        // are needed to flag the whole sale; with one side flagged the year would be out of
        // balance.
        previous.hlaknif.where(Hlaknif::Md == 777 || Hlaknif::Dal == 777).edit([](Hlaknif& line) {
            line.export_ = true;
        });
        // This year's record names last year's folder and months. Last year's own record has to
        // state matching months too, because a folder whose months do not lead up to this year is
        // refused.
        configure([](Dod& company) {
            company.dcknihas = "2011";
            company.dobds1 = Period(201101);
            company.dobds2 = Period(201112);
        });
        setFiscalYear(previous, Period(201101), Period(201112));
    }

    static void setFiscalYear(Books& year, Period first, Period last)
    {
        year.dod.edit([&](Dod& company) {
            company.dobdu1 = first;
            company.dobdu2 = last;
        });
    }

    Query<Hlaknif> addSale(Period period, const Decimal& amount, const QString& mark = {})
    {
        // The mark is put on the debit line alone. It splits the receivable on 31100, which then
        // opens with one line for the mark A and one for the unmarked rest.
        previous.hlaknif.append({.obdobi = period, .ucet = 31100, .md = amount, .dtyp = "FO", .sparzn = mark});
        previous.hlaknif.append({.obdobi = period, .ucet = 60200, .dal = amount, .dtyp = "FO"});
        return previous.hlaknif.all();
    }

    void close(const QString& command = "puzaver")
    {
        // The first "uložit" accepts the closing form and the second the persons asked for after
        // it. Tests that need to act between the two, or to stop there, repeat these steps
        // themselves instead of calling this helper.
        user.run(addCommands, command).yes("POZOR !  Před uzavřením roku zazálohujte !").shot("year_closing");
        user.click("uložit").click("uložit").ok("Uzávěrka byla provedena !").finish();
    }

    /// "account MD DAL mark" of each opening line, in stored order.
    QStringList opening()
    {
        // A paired line ends in an asterisk, as in "31100 1000,00 0,00 A*". A line without a mark
        // would end in a blank, which trimmed() takes off so that the expected texts can do
        // without it.
        QStringList lines;
        books.kniha.where(Kniha::Doklad == 0).forEach([&](const Kniha& line) {
            lines << QString("%1 %2 %3 %4%5")
                         .arg(line.ucet)
                         .arg(line.md.toString(2), line.dal.toString(2), line.sparzn, line.sparid ? "*" : "")
                         .trimmed();
        });
        return lines;
    }

    /// What each account of last year holds after its closing document; those at zero are left out.
    std::map<int, Decimal> closedBalances()
    {
        std::map<int, Decimal> balances;
        // Ordinary lines of period 13 are left out, as the closing does not read them, but the
        // closing document lies in that period and has to count. For 21100 this gives 5 000 - 1
        // 200 - 3 800 = 0.
        previous.kniha.where(Kniha::Obdobi != Period(201113) || Kniha::Doklad == 99999).forEach([&](const Kniha& line) {
            balances[line.ucet] += line.md - line.dal;
        });
        // Exported lines are skipped, just as the closing skips them; the 777 on 31100 would
        // otherwise remain as a balance.
        previous.hlaknif.where(!Hlaknif::Export).forEach([&](const Hlaknif& line) {
            balances[line.ucet] += line.md - line.dal;
        });
        // Adding up to zero leaves an entry in the map, so it has to be erased before a test can
        // expect an empty map.
        std::erase_if(balances, [](const auto& each) { return each.second.isZero(); });
        return balances;
    }

    Books previous;
};

TEST_F(YearClosingTest, TheOldYearEndsAtZeroAndTheNewOneOpensWithItsBalancesAndResult)
{
    close();
    EXPECT_THAT(closedBalances(), IsEmpty());
    // A counter line on 70100 follows the lines of each group of accounts: 3 800 for 21100, then 1
    // 000 + 3 000 = 4 000 for both lines of 31100. Over the whole document 70100 takes 7 800 on
    // each side and ends at zero.
    EXPECT_THAT(opening(), ElementsAre("21100 3800,00 0,00", "70100 0,00 3800,00", "31100 1000,00 0,00 A",
                                       "31100 3000,00 0,00", "70100 0,00 4000,00", "41100 0,00 5000,00",
                                       "70100 5000,00 0,00", "43100 0,00 2800,00", "70100 2800,00 0,00"));
    const Idoklady header = books.idoklady.row();
    // The turnover is one side of the nine opening lines: 3 800 + 1 000 + 3 000 + 5 000 + 2 800 =
    // 15 600.
    EXPECT_EQ(std::tuple(header.doklad, header.druh, header.obrat, header.poc, header.uctoval),
              std::tuple(0, "XX", 15600, 9, "Správce"));
    const Idoklady closing = previous.idoklady.row();
    EXPECT_EQ(std::tuple(closing.doklad, closing.obdobi, closing.poc), std::tuple(99999, Period(201113), 11));
    EXPECT_EQ(previous.kniha.where(Kniha::Doklad == 99999 && Kniha::Did == closing.id).count(), 11);
    EXPECT_TRUE(books.dokladz.all().rows().empty());

    // A second run has to replace the documents of the first. If it read its own closing document
    // as ordinary lines, the old year would look empty and the opening would lose its balances.
    const QStringList first = opening();
    const std::vector<Kniha> closingLines = previous.kniha.where(Kniha::Doklad == 99999).rows();
    close();
    EXPECT_EQ(opening(), first);
    EXPECT_THAT(closedBalances(), IsEmpty());
    EXPECT_EQ(previous.kniha.where(Kniha::Doklad == 99999).count(), std::ssize(closingLines));
    EXPECT_EQ(previous.idoklady.all().count(), 1);
    EXPECT_EQ(books.idoklady.all().count(), 1);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(YearClosingTest, WhatAnotherStationPostsIntoTheOldYearWhileThePersonsAreAskedForIsClosedToo)
{
    // The run is held at the persons form, after the closing form has been accepted, so that the
    // other station's lines arrive between the two steps.
    user.run(addCommands, "puzaver").yes("POZOR").click("uložit");
    {
        test::Workstation other(*this);
        Books theirs(other.zq, previous.folder);
        test::postToLedger(theirs, Period(201111), 21100, 60200, 400);
        theirs.hlaknif.append({.obdobi = Period(201112), .ucet = 50100, .md = 50});
        theirs.hlaknif.append({.obdobi = Period(201112), .ucet = 21100, .dal = 50});
    }
    user.click("uložit").ok("Uzávěrka byla provedena !").finish();
    EXPECT_THAT(closedBalances(), IsEmpty());
    // The balances must be taken afresh when the closing is stored: 21100 is 3 800 + 400 - 50 = 4
    // 150 and the result 2 800 + 400 - 50 = 3 150. Sums kept from the first step would give 3 800
    // and 2 800.
    EXPECT_THAT(opening(), testing::IsSupersetOf({"21100 4150,00 0,00", "43100 0,00 3150,00"}));
    EXPECT_TRUE(books.dokladz.all().rows().empty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(YearClosingTest, PairedOpeningLinesStayAndOnlyTheRestIsAdded)
{
    close("puzaver(true)");
    EXPECT_FALSE(previous.kniha.where(Kniha::Doklad == 99999).exists());
    // Pairing is set by hand on the opening line of 1 000. Lines so flagged must survive the next
    // run, while the unpaired ones are written anew.
    books.kniha.where(Kniha::Sparzn == "A").edit([](Kniha& line) { line.sparid = true; });
    addSale(Period(201108), 200, "A");
    addSale(Period(201108), 500, "B");

    close("puzaver(true)");
    // Mark A now stands at 1 200 in the old year; the paired 1 000 stays and a new line brings the
    // remaining 200. The counter line covers old and new alike: 1 000 + 200 + 500 + 3 000 = 4 700.
    // The call mid(2, 5) skips 21100 and its counter line.
    EXPECT_THAT(opening().mid(2, 5), ElementsAre("31100 1000,00 0,00 A*", "31100 200,00 0,00 A", "31100 500,00 0,00 B",
                                                 "31100 3000,00 0,00", "70100 0,00 4700,00"));
}

TEST_F(YearClosingTest, APairedOpeningOfTheResultStaysAndIsCopiedOnce)
{
    close("puzaver(true)");
    books.kniha.where(Kniha::Ucet == 43100).edit([](Kniha& line) {
        line.sparzn = "R";
        line.sparid = true;
    });
    close("puzaver(true)");
    // The first seven lines are those of the balance accounts, so mid(7) leaves the result and its
    // counter line. The paired 2 800 covers the whole result, hence no second line on 43100.
    EXPECT_THAT(opening().mid(7), ElementsAre("43100 0,00 2800,00 R*", "70100 2800,00 0,00"));

    // Last year's books hold a result still awaiting approval besides the new one: the paired line goes to one of them.
    test::postToLedger(previous, Period(201103), 21100, 43100, 600);
    close("puzaver(true)");
    EXPECT_EQ(books.kniha.where(Kniha::Doklad == 0 && Kniha::Sparid).count(), 1);
    // The 600 already on 43100 and the new result of 2 800 make 3 400. If the paired line were set
    // against both, it would be kept twice or its amount would be missing from the sum.
    EXPECT_EQ(books.kniha.where(Kniha::Doklad == 0 && Kniha::Ucet == 43100).sum(Kniha::Dal), 3400);
}

TEST_F(YearClosingTest, NothingIsWrittenUnlessBothYearsCanBe)
{
    user.run(addCommands, "puzaver").no("POZOR").ok("Uzávěrka nebyla provedena.").finish();
    // Leaving the second form with "konec" comes after the closing has been worked out but before
    // anything is stored in either year.
    user.run(addCommands, "puzaver").yes("POZOR").click("uložit").click("konec").ok("Uzávěrka byla přerušena !");
    user.finish();
    {
        // Here the store is called directly with persons it refuses, to show that the exception
        // alone leaves both ledgers as they were.
        WorkTables work(books, EntryMode::Opening);
        const YearClosing computed = computeYearClosing(books, previous, YearAccounts::proposed(station));
        EXPECT_THROW(storeYearClosing(books, previous, work, computed, true, {.zauct = 1}), Refusal);
    }
    // The work lines outlive the refusal: nine, as many as the opening document would have had.
    EXPECT_EQ(books.dokladz.all().count(), 9);

    {
        test::Workstation other(*this);
        Books theirs(other.zq, previous.folder);
        // Having this table of the old year open at another station is enough to keep the closing
        // from being carried out.
        theirs.idoklady.open();
        user.run(addCommands, "puzaver").yes("POZOR").click("uložit").click("uložit");
        user.ok("Uzávěrka nebyla provedena.").finish();
    }
    {
        // The opening is written after the closing, and the company record whose period it mends is held.
        configure([](Dod& company) { company.dobdu = Period(201112); });
        test::Workstation other(*this);
        const Lock held = other.books.dod.lockRecord(other.books.dod.row().recno);
        user.run(addCommands, "puzaver").yes("POZOR").click("uložit").click("uložit").ok("").finish();
    }
    EXPECT_FALSE(books.kniha.where(Kniha::Doklad == 0).exists());
    // In the last run the closing had already been written when the opening failed, so this holds
    // only if both years are stored or taken back together.
    EXPECT_FALSE(previous.kniha.where(Kniha::Doklad == 99999).exists());

    // Without a path the refusal comes at once, before the backup warning, which is why no answer
    // to it is given here.
    configure([](Dod& company) { company.dcknihas.clear(); });
    user.run(addCommands, "puzaver").ok("Nejprve zadejte cestu k minulému roku").finish();
}

TEST_F(YearClosingTest, AFolderWithoutLinesOfThePreviousYearClosesNothingAndKeepsTheOpeningTyped)
{
    // Pointed at a folder of this year, the run finds nothing of last year's months.
    Books sameYear(zq, addFolder("2012"));
    // These lines belong to 2012, though the folder's company record is set to 2011 below. The
    // record therefore passes for last year's, and it is the lack of lines from 2011 that stops
    // the run.
    test::postToLedger(sameYear, Period(201200), 21100, 70100, 900, 0);
    test::postToLedger(sameYear, Period(201203), 50100, 21100, 100);
    books.kniha.append({.zust = true, .doklad = 0, .obdobi = station.urokp, .ucet = 21100, .md = 300, .pozn = "ručně"});
    setFiscalYear(sameYear, Period(201101), Period(201112));
    for (const auto& [folder, refusal] : {std::pair("2012", "nejsou žádné zápisy za období 2011/01 - 2011/12"),
                                          std::pair("CIS", "Cesta k minulému roku vede do dat tohoto roku")}) {
        configure([&](Dod& company) { company.dcknihas = folder; });
        // Both forms of the command are tried, since the preliminary one would also replace the
        // opening typed by hand. The refusal has to follow the first "uložit", before the persons
        // are asked for.
        for (const char* command : {"puzaver", "puzaver(true)"}) {
            user.run(addCommands, command).yes("POZOR").click("uložit");
            user.ok(refusal).finish();
        }
    }
    EXPECT_THAT(opening(), ElementsAre("21100 300,00 0,00"));
    EXPECT_FALSE(sameYear.kniha.where(Kniha::Doklad == 99999).exists());
    EXPECT_FALSE(sameYear.idoklady.all().exists());
    EXPECT_TRUE(books.dokladz.all().rows().empty());
}

/// Another firm's year, an older year and this year's own folder, which holds a line of last year's months, are refused
/// before anything is written: the opening typed here stays.
TEST_F(YearClosingTest, AFolderThatIsNotThisFirmsPreviousYearIsRefusedAndKeepsBothYears)
{
    books.kniha.append({.zust = true, .doklad = 0, .obdobi = station.urokp, .ucet = 21100, .md = 300, .pozn = "ručně"});
    // This year's own folder, holding a line of the previous year's months.
    test::postToLedger(books, Period(201112), 21100, 60200, 50);
    const auto linesOfThisYear = books.kniha.all().count();
    const struct {
        QString folder;
        std::function<void()> make;
        const char* refusal;
    } cases[] = {
        {"2011", [&] { previous.dod.edit([](Dod& company) { company.dico = 12345678, company.dna1 = "Jiná"; }); },
         "obsahuje data jiné firmy (IČO 12345678)"},
        {"2011", [&] { setFiscalYear(previous, Period(201001), Period(201012)); },
         "obsahuje období 2010/01 - 2010/12, která na tento rok nenavazují"},
        {station.qccis, [] {}, "Cesta k minulému roku vede do dat tohoto roku"},
    };
    // This year needs a number of its own, so that the 12345678 put into the other folder is seen
    // to differ.
    configure([](Dod& company) { company.dico = 87654321; });
    for (const auto& [folder, make, refusal] : cases) {
        // The record is read before make() changes it and put back after the case. The first two
        // cases share the folder 2011, and the foreign number of the first would otherwise still
        // be there when the second expects a refusal over the months.
        const Dod before = previous.dod.row();
        make();
        configure([&](Dod& company) { company.dcknihas = folder; });
        for (const char* command : {"puzaver", "puzaver(true)"}) {
            SCOPED_TRACE(refusal + QString(" ") + command);
            user.run(addCommands, command).yes("POZOR").click("uložit").ok(refusal).finish();
        }
        previous.dod.edit([&](Dod& company) { company = before; });
    }
    EXPECT_THAT(opening(), ElementsAre("21100 300,00 0,00"));
    EXPECT_EQ(books.kniha.all().count(), linesOfThisYear);
    EXPECT_FALSE(previous.kniha.where(Kniha::Doklad == 99999).exists());
    EXPECT_FALSE(previous.idoklady.all().exists());
}

TEST_F(YearClosingTest, APreliminaryOpeningFromAYearKeptInFilesLeavesThatFolderAsItWas)
{
    const QString folder = startFolder.path() + "/R2011";
    QDir().mkpath(folder);
    // The tables have just these five columns, with neither a pairing mark nor an export flag, so
    // the run has to manage without them.
    const Fields fields{{.name = "OBDOBI", .type = FieldType::Number, .width = 6},
                        {.name = "UCET", .type = FieldType::Number, .width = 8},
                        {.name = "MD", .type = FieldType::Number, .width = 16, .decimals = 2},
                        {.name = "DAL", .type = FieldType::Number, .width = 16, .decimals = 2},
                        {.name = "DOKLAD", .type = FieldType::Number, .width = 5}};
    // Both files get the same two lines, yet the opening below expects 700 and not 1 400: the
    // opening balance must be counted once. As there are no costs or sales, no line on 43100
    // arises either.
    for (const char* name : {"/KNIHA.DBF", "/HLAKNIF.DBF"}) {
        formats::DbfWriter table(folder + name, fields);
        for (const auto& [account, md, dal] : {std::tuple(21100, 700, 0), std::tuple(41100, 0, 700)}) {
            const std::vector<Value> row{Value(201100), Value(account), Value(md), Value(dal), Value(1)};
            table.append(row);
        }
        table.commit();
    }
    const QByteArray before = test::readFile(folder + "/KNIHA.DBF");
    configure([](Dod& company) { company.dcknihas = "R2011"; });
    user.run(addCommands, "puzaver(true)").yes("POZOR !  Před uzavřením roku zazálohujte !");
    user.click("uložit").click("uložit").ok("Uzávěrka byla provedena !").finish();
    EXPECT_THAT(opening(),
                ElementsAre("21100 700,00 0,00", "70100 0,00 700,00", "41100 0,00 700,00", "70100 700,00 0,00"));
    // Reading must neither alter the table nor leave a database file beside it.
    EXPECT_EQ(test::readFile(folder + "/KNIHA.DBF"), before);
    EXPECT_FALSE(QFile::exists(folder + "/" + Store::databaseFileName));
}

TEST_F(YearClosingTest, AYearFromJulyToJuneClosesInItsLastYearAndKeepsTheLedgerPeriodOfItsSecondHalf)
{
    Books summer(zq, addFolder("2011-12"));
    setFiscalYear(summer, Period(201107), Period(201206));
    test::postToLedger(summer, Period(201100), 21100, 41100, 5000, 0);
    test::postToLedger(summer, Period(201107), 50100, 21100, 1200);
    test::postToLedger(summer, Period(201206), 21100, 60200, 3000);
    configure([](Dod& company) { test::setYearFromJuly(company, "2011-12"); });
    close();
    // The closing period takes the year in which the fiscal year ends: July 2011 to June 2012
    // closes in 201213. The opening of the following year then lies in 201200, although that year
    // starts in July.
    EXPECT_EQ(summer.idoklady.row().obdobi, Period(201213));
    EXPECT_THAT(summer.kniha.where(Kniha::Doklad == 99999).rows(),
                testing::Each(testing::Field(&Kniha::obdobi, Period(201213))));
    EXPECT_THAT(books.kniha.where(Kniha::Doklad == 0).rows(),
                testing::Each(testing::Field(&Kniha::obdobi, Period(201200))));
    EXPECT_THAT(opening(), testing::Contains("43100 0,00 1800,00"));
    // February 2013 lies in the second half of the year that starts in July 2012. It belongs to
    // the new year and so has to stay, unlike a period left in the old one, which the closing
    // mends.
    EXPECT_EQ(books.dod.row().dobdu, Period(201302));
}

/// Costs on the centres 100 and 999 and a sale of job A on centre 100; the receivables keep centres and jobs, the
/// sales neither, and the result awaiting approval keeps centres. The closing keeps the centres, the opening the jobs
/// too, and the result opens by centre.
TEST_F(YearClosingTest, CentresAndJobsAreClosedAndOpenedAsTheirAccountsKeepThem)
{
    useCentresAndJobs();
    // The flags are set alike in both years, as the closing is written into one and the opening
    // into the other.
    for (Books* year : {&books, &previous})
        year->syucty.all().edit([](Syucty& row) {
            row.sstred = row.sucet == 518 || row.sucet == 311 || row.sucet == 431;
            row.szakaz = row.sucet == 518 || row.sucet == 311;
        });
    // The fixture's own lines would mix with the amounts traced here, so the year is filled from
    // nothing.
    previous.kniha.all().remove();
    previous.hlaknif.all().remove();
    test::postToLedger(previous, Period(201100), 21100, 41100, 5000, 0);
    // The credit line always gets centre 999, although 21100 and 60200 keep no centres. The
    // expected texts show these accounts with centre 0, so a centre that the account does not keep
    // has to be dropped.
    const auto post = [&](Period period, int debit, int centre, const QString& job, int credit, const Decimal& amount) {
        previous.hlaknif.append({.obdobi = period, .ucet = debit, .str = centre, .zak = job, .md = amount});
        previous.hlaknif.append({.obdobi = period, .ucet = credit, .str = 999, .dal = amount});
    };
    post(Period(201102), 51800, 100, "A", 21100, 1200);
    post(Period(201103), 51800, 999, "", 21100, 300);
    post(Period(201105), 31100, 100, "A", 60200, 3000);
    close();

    const auto linesOf = [](const Query<Kniha>& lines) {
        QStringList texts;
        lines.forEach([&](const Kniha& line) {
            texts << QString("%1/%2/%3 %4 %5")
                         .arg(line.ucet)
                         .arg(line.str)
                         .arg(line.zak, line.md.toString(2), line.dal.toString(2));
        });
        return texts;
    };
    // Job A is missing here even on 31100, because the closing divides by centre alone. The last
    // six lines move the result from 71000 to 70200 centre by centre: 3 000 for 0, 1 200 for 100
    // and 300 for 999.
    EXPECT_THAT(linesOf(previous.kniha.where(Kniha::Doklad == 99999)),
                ElementsAre("60200/0/ 3000,00 0,00", "71000/0/ 0,00 3000,00", "51800/100/ 0,00 1200,00",
                            "71000/100/ 1200,00 0,00", "51800/999/ 0,00 300,00", "71000/999/ 300,00 0,00",
                            "21100/0/ 0,00 3500,00", "70200/0/ 3500,00 0,00", "31100/100/ 0,00 3000,00",
                            "70200/0/ 3000,00 0,00", "41100/0/ 5000,00 0,00", "70200/0/ 0,00 5000,00",
                            "70200/0/ 0,00 3000,00", "71000/0/ 3000,00 0,00", "70200/0/ 1200,00 0,00",
                            "71000/100/ 0,00 1200,00", "70200/0/ 300,00 0,00", "71000/999/ 0,00 300,00"));
    // The job returns on 31100. The sales keep no centre, so their 3 000 opens on 43100 with
    // centre 0 and the costs on 100 and 999; the counter line takes 3 000 - 1 200 - 300 = 1 500.
    EXPECT_THAT(linesOf(books.kniha.where(Kniha::Doklad == 0)),
                ElementsAre("21100/0/ 3500,00 0,00", "70100/0/ 0,00 3500,00", "31100/100/A 3000,00 0,00",
                            "70100/0/ 0,00 3000,00", "41100/0/ 0,00 5000,00", "70100/0/ 5000,00 0,00",
                            "43100/0/ 0,00 3000,00", "43100/100/ 1200,00 0,00", "43100/999/ 300,00 0,00",
                            "70100/0/ 1500,00 0,00"));
}

} // namespace
} // namespace obrix::ledger

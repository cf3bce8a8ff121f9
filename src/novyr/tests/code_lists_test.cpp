/*
 * Runs the turn-of-year transfer from a folder of 2011 into the folder CIS and checks the
 * settings, code lists and number series that the new year starts with. The fixture fills the old
 * folder with values that must be reset, replaced or carried, and a test may add documents to
 * either folder before the run. The transfer runs either through the screens, where a simulated
 * user must answer in the order in which the program asks, or by a direct call with chosen
 * options. Results are read back through fresh().
 */
#include "framework/data/ftp_password.h"
#include "novyr/program.h"
#include "novyr/rules/run.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QDir>
#include <gmock/gmock.h>

namespace obrix::novyr {
namespace {

using testing::ElementsAre;

/// The company of 2011, whose folder lies below the start folder, and the company folder CIS as the new year's.
class CodeLists : public test::FormTest {
protected:
    // The counters get values that cannot pass for a fresh start: dsfao 88, dfak 111234, cispop
    // 321 and cislo 57 must not turn up in the new year when no documents are carried.
    CodeLists()
    {
        Books old(zq, oldFolder);
        old.dod.edit([](Dod& dod) {
            dod.dobdu1 = Period(201101);
            dod.dobdu2 = Period(201112);
            dod.dsfao = 88;
            dod.fmtext = "Firma 2011";
        });
        old.dodf.edit([](Dodf& dodf) { dodf.dfak = 111234; });
        old.pokl.edit(*old.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.cispop = 321; });
        // The account is renamed to KB, the code that the bank items in the tests use. Its balance
        // zustuc of 50000 is to become the new opening poc_rok, so the old opening is a clearly
        // different 1000.
        old.uctyb.edit(*old.uctyb.find(Uctyb::Druuc == "B1"), [](Uctyb& account) {
            account.druuc = "KB";
            account.zustuc = Decimal(50000);
            account.poc_rok = Decimal(1000);
        });
        old.drudokl.edit(*old.drudokl.find(Drudokl::Druh == "OD"), [](Drudokl& kind) { kind.cislo = 57; });
        // With the codes emptied and the kinds AP and BP removed here, whatever the new folder
        // shows of them after a run cannot have been copied from the old one.
        old.pdp_cis.zap();
        for (const char* code : {"AP", "BP"})
            old.dandok.remove(*old.dandok.find(Dandok::Drudd == code));
        setFtpPassword(old, "tajne");
        // The tests look this row up by typimp 2, so another row with the same value could make
        // those lookups ambiguous.
        old.nastimp.append({.nazev = "Výpisy KB", .typimp = 2});
    }

    /// Each of the four steps holds its notice for a while.
    void readSteps()
    {
        // The notices must be read before the next answer. A run that is refused on the way shows
        // fewer of them, so such tests read their notices themselves instead of calling this.
        for (int step = 0; step < 4; ++step)
            user.readNotice();
    }

    /// Runs the program with every option that it offers, answering the window title.
    void transferWithTitle(const QString& title)
    {
        // The answers follow the program's order: folder, window title, step notices, the list
        // NASTIMP, and only after that is closed the two counts of errors. Both counts must be 0,
        // so a failed completion of IDs in cash or invoices fails any test that comes through
        // here.
        user.start([&] { runTransfer(station); });
        user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
        user.fill("Název okna:", title).click("OK");
        readSteps();
        EXPECT_EQ(user.title(), "NASTIMP");
        user.shot("nastimp").click("konec");
        user.ok("Počet chyb při doplnění ID v zaúčtování v pokladně     0.");
        user.ok("Počet chyb při doplnění ID v zaúčtování ve fakturách     0.").finish();
    }

    Books fresh() { return Books(zq, startFolder / "CIS"); }

    /// January documents and copies of both folders, which keep their numbers, the carried ones and the new folder's
    /// own alike, and December's, which stay behind with theirs.
    void addNumberedDocuments()
    {
        Books old(zq, oldFolder);
        old.pokl.append({.drupo = "P2", .cispo = true});
        // Receipts and expenses of P1 run in two series, those of P2 in one, as cispo is set
        // there. December's 40 is higher than the January numbers of P1, so counting it by mistake
        // would show as 41.
        for (const auto& [period, desk, number, receipt, expense] :
             {std::tuple(201112, "P1", 40, 100, 0), std::tuple(201201, "P1", 5, 100, 0),
              std::tuple(201201, "P1", 3, 0, 50), std::tuple(201201, "P2", 9, 100, 0),
              std::tuple(201201, "P2", 11, 0, 50)})
            old.pokladna.append({.obdpo = Period(period),
                                 .cvupo = number,
                                 .oznpo = desk,
                                 .caspop = Decimal(receipt),
                                 .caspov = Decimal(expense),
                                 .zrupo = true});
        old.drufakt.append({.drufa = "OZ", .smefa = "O", .vl_rada = true});
        // OZ has its own series through vl_rada, while OF counts in the common one. The posted
        // December invoice 99 stays behind and must not raise any counter.
        for (const auto& [period, type, side, number, advance] :
             {std::tuple(201201, "OZ", "O", 30, false), std::tuple(201201, "OF", "O", 12, false),
              std::tuple(201112, "DF", "D", 99, false), std::tuple(201201, "DF", "D", 4, true)})
            old.faktury.append({.obdfa = Period(period),
                                .sbofa = number,
                                .drufa = type,
                                .smefa = side,
                                .zalohova = advance,
                                .zucfa = true});
        old.platby.append({.obdpl = Period(201201), .banpl = "KB", .caspl = Decimal(100), .zrupl = true, .cddpl = 15});
        // Type 5 numbers its copies in a series of its own and type 6 does not, so a copy of type
        // 5 must leave the common counter dfak alone.
        old.nast_vf.append({.cis = 5, .vl_rada = true});
        old.nast_vf.append({.cis = 6});
        // Copies carry a date instead of a period, and the date decides here: the P copy of 28
        // December 2011 stays behind, so its number 2129050 does not count.
        for (const auto& [kind, number, type, day] :
             {std::tuple("F", 212007, 0, QDate(2012, 1, 10)), std::tuple("F", 212003, 5, QDate(2012, 1, 11)),
              std::tuple("Z", 2128004, 0, QDate(2012, 1, 12)), std::tuple("P", 2129050, 0, QDate(2011, 12, 28))})
            old.opisy.append({.dru = kind, .cis = number, .onast_vf = type, .odatpl = day});
        // The new folder's own numbers lie partly above the carried ones: receipt 7 against 5,
        // invoice 14 against 12, copy 212009 against 212007. A counter set from the carried
        // documents alone would hand out a number already used.
        Books own = fresh();
        own.pokladna.append({.obdpo = Period(201201), .cvupo = 7, .oznpo = "P1", .caspop = Decimal(10), .zrupo = true});
        own.faktury.append({.obdfa = Period(201202), .sbofa = 14, .drufa = "OF", .smefa = "O", .zucfa = true});
        own.opisy.append({.dru = "F", .cis = 212009, .odatpl = QDate(2012, 2, 1)});
    }

    /// The series as they stand once the old January documents and copies came over beside the new folder's own.
    void expectSeriesAfterAllKeptNumbers()
    {
        Books books = fresh();
        const Pokl separate = *books.pokl.find(Pokl::Drupo == "P1"), joint = *books.pokl.find(Pokl::Drupo == "P2");
        // A series goes on after the highest number kept from either folder. P1 receipts have 5
        // and 7, giving 8, and its expense 3 gives 4. P2 has 9 and 11 in one series, giving 12 in
        // cispop, while its cispov stays 0.
        EXPECT_THAT((std::array{separate.cispop, separate.cispov, joint.cispop, joint.cispov}),
                    ElementsAre(8, 4, 12, 0));
        const auto next = [&](const char* type) { return books.drufakt.find(Drufakt::Drufa == type)->cisfa; };
        // OZ goes on after 30 and the advance invoice DF after 4. OF keeps 0 in its own counter,
        // because its numbers move the common one.
        EXPECT_THAT((std::array{next("OZ"), next("OF"), next("DF")}), ElementsAre(31, 0, 5));
        // The OF invoices 12 and 14 give 15. The DF invoice was counted at its type, so dsfad
        // stays at 1.
        EXPECT_THAT((std::array{books.dod.row().dsfao, books.dod.row().dsfad}), ElementsAre(15, 1));
        const Dodf issuing = books.dodf.row();
        // Copies F of 212007 and 212009 give 212010, Z of 2128004 gives 2128005, P restarts at
        // 2129001, and the bank item's cddpl of 15 gives 16.
        EXPECT_THAT((std::array{issuing.dfak, issuing.dfaz, issuing.dfap, issuing.dcddpl}),
                    ElementsAre(212010, 2128005, 2129001, 16));
        const auto nextIssued = [&](int type) { return books.nast_vf.find(NastVf::Cis == type)->ncislo; };
        EXPECT_THAT((std::array{nextIssued(5), nextIssued(6)}), ElementsAre(212004, 212001));
    }

    // Although declared last, this member is initialised before the constructor's body runs, and
    // the body depends on it to open the old folder.
    const QString oldFolder = addFolder("ob2011w/cis");
};

TEST_F(CodeLists, StartTheNewYearAfresh)
{
    // Taken after the fixture has filled the old folder, so the comparison at the end of the test
    // proves that the transfer itself leaves that database file unchanged byte for byte.
    const QByteArray before = test::readFile(oldFolder + "/" + Store::databaseFileName);
    transferWithTitle("Firma 2012");

    Books books = fresh();
    const Dod dod = books.dod.row();
    EXPECT_EQ(dod.dobdu1, Period(201201));
    EXPECT_EQ(dod.dobdu2, Period(201212));
    EXPECT_EQ(dod.dobds1, Period(201101));
    EXPECT_EQ(dod.dobds2, Period(201112));
    for (Period open : {dod.dobd, dod.dobdp, dod.dobdb, dod.dobdd, dod.dobdo, dod.dobdu, dod.dobdp_por, dod.dobdb_por})
        EXPECT_EQ(open, Period(201201));
    // Month 00 of the new year sorts just below January, so these settings start one step before
    // the open periods.
    for (Period locked : {dod.dobdzp, dod.dobdzb, dod.dobdzd, dod.dobdzo})
        EXPECT_EQ(locked, Period(201200));
    EXPECT_THAT((std::array{dod.dsfao, dod.dsfad, dod.dcdok, dod.dczapoc}), ElementsAre(1, 1, 1, 1));
    EXPECT_THAT((std::array{dod.dsd1, dod.dsd2, dod.dsd3, dod.dsd4}), ElementsAre(14, 20, 10, 20));
    EXPECT_EQ(dod.dcknihas, "ob2011w/cis/");
    EXPECT_EQ(dod.fmtext, "Firma 2012");

    const Dodf dodf = books.dodf.row();
    EXPECT_THAT((std::array{dodf.dfak, dodf.dfaz, dodf.dfap, dodf.dcddpl}), ElementsAre(212001, 2128001, 2129001, 1));

    const Uctyb account = *books.uctyb.find(Uctyb::Druuc == "KB");
    // The opening is the old balance of 50000, not the old opening of 1000. Nothing is deducted,
    // as this test has no bank items in the old January.
    EXPECT_EQ(account.poc_rok, Decimal(50000));
    EXPECT_EQ(account.obdjb, Period(201201));
    const Pokl desk = *books.pokl.find(Pokl::Drupo == "P1");
    EXPECT_EQ(desk.cispop, 0);
    EXPECT_EQ(desk.obdjp, Period(201201));
    EXPECT_EQ(books.drudokl.find(Drudokl::Druh == "OD")->cislo, 0);
    for (const Drufakt& type : books.drufakt.rows())
        EXPECT_EQ(type.obdjf, Period(201201));

    // The old folder has neither AP nor BP, so finding them here shows that the new year gets
    // these kinds, with their r9 numbers filled in, even when the old lists lack them.
    const Dandok purchase = *books.dandok.find(Dandok::Drudd == "AP");
    EXPECT_THAT((std::array{purchase.r9_pr1, purchase.r9_pr2, purchase.r9_od1, purchase.r9_od2}),
                ElementsAre(11, 10, 44, 43));
    const Dandok sale = *books.dandok.find(Dandok::Drudd == "BP");
    EXPECT_THAT((std::array{sale.r9_pr0, sale.r9_pr1, sale.r9_pr2}), ElementsAre(25, 25, 25));
    const auto codes = books.pdp_cis.rows();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].kod_pln, "4");
    EXPECT_EQ(codes[1].jednotka, "kilogram");

    EXPECT_EQ(ftpPassword(books), "tajne");
    // The password reads the same in both folders while its stored form differs, so copying the
    // stored field unchanged would not do.
    EXPECT_NE(books.dodn.row().ftp_psw, Books(zq, oldFolder).dodn.row().ftp_psw);
    EXPECT_EQ(books.nastimp.find(Nastimp::Typimp == 2)->nazev, "Výpisy KB");
    EXPECT_EQ(test::readFile(oldFolder + "/" + Store::databaseFileName), before);
}

TEST_F(CodeLists, LetTheImportSettingsBeCorrectedAtOnce)
{
    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
    user.fill("Název okna:", "Firma 2012").click("OK");
    readSteps();
    // Row 0 of the grid must be the row of typimp 2, since the next check reads the typed value
    // back from that row while the list is still open.
    test::GridUser(user).fill(0, "SOUBVF", "vypisy/kb");
    EXPECT_EQ(fresh().nastimp.find(Nastimp::Typimp == 2)->soubvf, "vypisy/kb") << "stored before the list is closed";
    user.click("konec").ok("v pokladně").ok("ve fakturách").finish();
}

// The second run finds its own results in the new folder. Lists that were appended to instead of
// replaced would grow, the two supply codes to four for instance.
TEST_F(CodeLists, GiveTheSameResultTwice)
{
    transferWithTitle("Firma 2012");
    const auto firstDesks = fresh().pokl.count(), firstKinds = fresh().dandok.count();
    transferWithTitle("Firma 2012");
    EXPECT_EQ(fresh().pokl.count(), firstDesks);
    EXPECT_EQ(fresh().dandok.count(), firstKinds);
    EXPECT_EQ(fresh().pdp_cis.count(), 2);
}

TEST_F(CodeLists, OpenEachBankAccountWithItsBalanceAtTheOldYearsEnd)
{
    // The balance of 50 000 holds January's items of -500 and +200, which come over as items of the new year.
    Books old(zq, oldFolder);
    // Only the KB items of January may change the opening of KB: December's 700 belongs before it,
    // and the 90 lies on another account.
    for (const auto& [period, account, amount] : {std::tuple(201112, "KB", 700), std::tuple(201201, "KB", -500),
                                                  std::tuple(201201, "KB", 200), std::tuple(201201, "XX", 90)})
        old.platby.append({.obdpl = Period(period), .banpl = account, .caspl = Decimal(amount)});
    // A foreign currency account holds two balances, crowns and currency, and both openings have
    // to be worked out. The old poc_rokm of 1 must give way.
    old.uctyb.append({.druuc = "EU",
                      .zustuc = Decimal(25000),
                      .cizmuc = true,
                      .menauc = "EUR",
                      .zustmuc = Decimal(1000),
                      .poc_rokm = Decimal(1)});
    old.platby.append(
        {.obdpl = Period(201202), .banpl = "EU", .caspl = Decimal(2500), .cizmpl = true, .casplm = Decimal(100)});
    transferWithTitle("Firma 2012");

    const Uctyb crowns = *fresh().uctyb.find(Uctyb::Druuc == "KB");
    // The items that come over are taken back out of the balance, or they would count twice: 50000
    // - (-500 + 200) = 50300. An account without a currency gets the same amount in poc_rokm.
    EXPECT_EQ(crowns.poc_rok, Decimal(50300));
    EXPECT_EQ(crowns.poc_rokm, Decimal(50300));
    const Uctyb euros = *fresh().uctyb.find(Uctyb::Druuc == "EU");
    // The February item is taken out as well, in both amounts: 25000 - 2500 = 22500 crowns and
    // 1000 - 100 = 900 euros. The current balance zustmuc stays at 1000.
    EXPECT_EQ(euros.poc_rok, Decimal(22500));
    EXPECT_EQ(euros.poc_rokm, Decimal(900));
    EXPECT_EQ(euros.zustmuc, Decimal(1000));
}

TEST_F(CodeLists, ContinueEachSeriesAfterTheNumbersThatTheNewYearKeeps)
{
    addNumberedDocuments();
    transferWithTitle("Firma 2012");
    expectSeriesAfterAllKeptNumbers();
}

TEST_F(CodeLists, ContinueASeriesAfterTheOldNumbersOnlyWhereTheirStepRuns)
{
    // The code lists alone: the old January documents stay behind, and the series go on after the new folder's own.
    addNumberedDocuments();
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.oldFolder = "ob2011w/cis";
    // This leaves the code lists switched on while the steps that would bring documents are off,
    // so the old January numbers have no place in the new series yet.
    options.cash = options.bank = options.invoices = false;
    transfer(zq, options, checkedFolders(station, options), {});
    {
        Books books = fresh();
        const Pokl separate = *books.pokl.find(Pokl::Drupo == "P1"), joint = *books.pokl.find(Pokl::Drupo == "P2");
        // Only the new folder's own receipt 7 counts, giving 8. The other three counters start at
        // 0, although the old January has numbers for them.
        EXPECT_THAT((std::array{separate.cispop, separate.cispov, joint.cispop, joint.cispov}),
                    ElementsAre(8, 0, 0, 0));
        const auto next = [&](const char* type) { return books.drufakt.find(Drufakt::Drufa == type)->cisfa; };
        EXPECT_THAT((std::array{next("OZ"), next("OF"), next("DF")}), ElementsAre(0, 0, 0));
        EXPECT_THAT((std::array{books.dod.row().dsfao, books.dod.row().dsfad}), ElementsAre(15, 1));
        const Dodf issuing = books.dodf.row();
        // The new folder's own copy 212009 still moves dfak to 212010. The rest stand at their
        // starting numbers, and type 5 below stands at 212001 because the old copy 212003 has not
        // come over.
        EXPECT_THAT((std::array{issuing.dfak, issuing.dfaz, issuing.dfap, issuing.dcddpl}),
                    ElementsAre(212010, 2128001, 2129001, 1));
        const auto nextIssued = [&](int type) { return books.nast_vf.find(NastVf::Cis == type)->ncislo; };
        EXPECT_THAT((std::array{nextIssued(5), nextIssued(6)}), ElementsAre(212001, 212001));
    }

    // The documents later, without the code lists: the series they come into go on after them.
    options.codeLists = options.structures = false;
    // The document steps must raise the counters that the first run left behind. The two runs
    // together have to end in the same state as a single run with everything switched on.
    options.cash = options.bank = options.invoices = true;
    transfer(zq, options, checkedFolders(station, options), {});
    expectSeriesAfterAllKeptNumbers();
}

TEST_F(CodeLists, ContinueTheSeriesOfCarriedDocumentsWhereTheOldYearLacksTheirTable)
{
    // The new folder keeps its own invoice types and issuing settings, whose series the carried documents come into.
    addNumberedDocuments();
    // Dropped after the documents were added, so the invoices and copies still exist in the old
    // year, but nothing there describes their types or issuing counters any more.
    for (const char* table : {"DRUFAKT", "DODF"})
        station.store.drop(oldFolder, table);
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.oldFolder = "ob2011w/cis";
    transfer(zq, options, checkedFolders(station, options), {});

    Books books = fresh();
    // The new folder has no type of the old one's own series: its invoices are numbered in the common series.
    EXPECT_THAT((std::array{books.dod.row().dsfao, books.dod.row().dsfad}), ElementsAre(31, 1));
    // DF is a type that the new folder knows, so its counter goes on after the carried invoice 4.
    // Type OZ is not known there, which is why its number 30 moved the common series to 31 above.
    EXPECT_EQ(books.drufakt.find(Drufakt::Drufa == "DF")->cisfa, 5);
    const Dodf issuing = books.dodf.row();
    EXPECT_THAT((std::array{issuing.dfak, issuing.dfaz, issuing.dcddpl}), ElementsAre(212010, 2128005, 16));
}

TEST_F(CodeLists, LeaveTheMarksOfTheOldYearsOffsetsBehind)
{
    // The old year's offsets stay there: an invoice that one of them lists comes over free for an offset of the new
    // year, while the new folder's own invoice keeps the mark of its own offset.
    Books old(zq, oldFolder);
    // Marked by offset 1 with 400. Invoice 70 of December is posted and still has zbyfa of 1000,
    // and it comes over, unlike the posted December invoice of the series tests, which has none.
    const Faktury marked{.obdfa = Period(201112),
                         .sbofa = 70,
                         .drufa = "OF",
                         .smefa = "O",
                         .casfa = Decimal(1000),
                         .zbyfa = Decimal(1000),
                         .zucfa = true,
                         .zapocet = 1,
                         .z_castka = Decimal(400)};
    old.faktury.append(marked);
    Faktury january = marked;
    january.obdfa = Period(201201);
    january.sbofa = 1;
    old.faktury.append(january);
    // Invoice 71 stays behind, and its mark 9 must leave no trace: a counter taken from the old
    // marks would stand at 10.
    old.faktury.append({.obdfa = Period(201112),
                        .sbofa = 71,
                        .drufa = "OF",
                        .smefa = "O",
                        .zrufa = true,
                        .zucfa = true,
                        .zapocet = 9});
    Books own = fresh();
    // The copy keeps z_castka of 400 and differs in its number and in its mark 3, which belongs to
    // the offset 3 entered below in the same folder.
    Faktury ownInvoice = january;
    ownInvoice.sbofa = 2;
    ownInvoice.zapocet = 3;
    own.faktury.append(ownInvoice);
    own.zapocty.append({.zcislo = 3});
    transferWithTitle("Firma 2012");

    Books books = fresh();
    const auto marksOf = [&](int number) {
        const Faktury carried = books.faktury.find(Faktury::Sbofa == number).value();
        return std::pair(carried.zapocet, carried.z_castka);
    };
    EXPECT_EQ(marksOf(70), std::pair(qint64(0), Decimal()));
    EXPECT_EQ(marksOf(1), std::pair(qint64(0), Decimal()));
    // The marks are cleared on carried invoices only. A clearing of the whole table after the copy
    // would also wipe the mark of the new folder's own invoice.
    EXPECT_EQ(marksOf(2), std::pair(qint64(3), Decimal(400)));
    EXPECT_FALSE(books.faktury.find(Faktury::Sbofa == 71));
    // The new folder's own offset 3 gives 4, whatever the old invoices were marked with.
    EXPECT_EQ(books.dod.row().dczapoc, 4);
}

TEST_F(CodeLists, ContinueTheOffsetsAfterTheNewFoldersOwn)
{
    // Offsets composed in the new year before the transfer was run again keep their numbers, posted or deleted.
    Books own = fresh();
    // The higher number is entered first, so taking the last record would give 4 instead of 5. It
    // is also the deleted one, which shows that a deleted offset still holds its number.
    own.zapocty.append({.zcislo = 4, .zsou = true, .zuct = true, .zstav = "Smazán"});
    own.zapocty.append({.zcislo = 3, .zsou = true, .zuct = true, .zstav = "Zaúčt. 20.01.2012"});
    transferWithTitle("Firma 2012");
    EXPECT_EQ(fresh().dod.row().dczapoc, 5);
}

TEST_F(CodeLists, KeepTheNewFolderWhenAValueHasNoRoom)
{
    // An older layout with a wider number than the new field holds.
    Store& store = station.store;
    store.drop(oldFolder, "STR");
    store.create(oldFolder, "STR",
                 {{.name = "SCIS", .type = FieldType::Number, .width = 6}, {.name = "SNAZ", .width = 40}});
    AnyTable centres = store.table({oldFolder}, "STR");
    // The name fills all 40 characters of the old field. The refusal names record 2, so this
    // record does not stop the transfer.
    centres.appendRecord({.values = {Value(5), Value("Sklad s dlouhým názvem, který se nevejde")}});
    // Six digits fit the old width of 6 but not the new field, and this is the value that the
    // message points to by table, record and field.
    centres.appendRecord({.values = {Value(123456), Value("Velké")}});
    // The centres and the settings are both noted, because the refusal must leave the new folder
    // as it was in the table that failed and in others too.
    const auto centresBefore = fresh().str.rows().size();
    const auto settingsBefore = fresh().dod.row().dobd;

    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
    // One notice is read and then the refusal comes, as the transfer stops within its first step.
    user.fill("Název okna:", "Firma 2012").click("OK").readNotice();
    user.ok("Převod nebyl proveden: soubor STR, věta 2, položka SCIS.").finish();

    EXPECT_EQ(fresh().str.rows().size(), centresBefore);
    EXPECT_EQ(fresh().dod.row().dobd, settingsBefore);
}

TEST_F(CodeLists, RefuseToRunWhileAnotherStationWorksWithTheOldYear)
{
    test::Workstation other(*this);
    // This stays in scope until the test ends, so the other station is still using the old folder
    // when the transfer starts. The count below makes it read a table there.
    Books theirs(other.zq, oldFolder);
    ASSERT_GT(theirs.pokl.count(), 0);
    const auto centresBefore = fresh().str.rows().size();
    const QString titleBefore = fresh().dod.row().fmtext;

    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
    user.fill("Název okna:", "Firma 2012").click("OK");
    // The refusal follows the window title directly, with no step notice between them, so it comes
    // before any step has begun.
    user.ok("S daty ve složce " + oldFolder + " pracuje jiná stanice. Převod nebyl proveden.").finish();
    EXPECT_EQ(fresh().str.rows().size(), centresBefore);
    EXPECT_EQ(fresh().dod.row().fmtext, titleBefore);
}

TEST_F(CodeLists, RefuseASeriesThatTheKeptNumbersExhaust)
{
    // The new year's January keeps a number past which its counter could hold no next one: the transfer
    // stops there and leaves the new folder as it was.
    struct Case {
        // The first field only labels a failure, add plants the exhausting number in either
        // folder, and refusal is compared with the whole message.
        const char* what;
        std::function<void(Books& old, Books& own)> add;
        const char* refusal;
    };
    const std::vector<Case> cases{
        {"a receipt",
         [](Books& old, Books&) {
             // The next number would be 1000000, a seventh digit that the counter cannot hold.
             old.pokladna.append({.obdpo = Period(201201), .cvupo = 999999, .oznpo = "P1", .caspop = Decimal(10)});
         },
         "Číselná řada řádků pokladny P1 je vyčerpána !"},
        {"an invoice of its type's own series",
         [](Books& old, Books&) {
             // The type with its own series has to be there, or the number would count in the
             // common series and the refusal would be a different one.
             old.drufakt.append({.drufa = "OZ", .smefa = "O", .vl_rada = true});
             old.faktury.append({.obdfa = Period(201201), .sbofa = 999999, .drufa = "OZ", .smefa = "O"});
         },
         "Číselná řada faktur druhu OZ je vyčerpána !"},
        {"an invoice of the common series",
         [](Books&, Books& own) {
             own.faktury.append({.obdfa = Period(201201), .sbofa = 999999, .drufa = "OF", .smefa = "O"});
         },
         "Číselná řada sborníkových čísel faktur je vyčerpána !"},
        {"an offset", [](Books&, Books& own) { own.zapocty.append({.zcislo = 999999}); },
         "Číselná řada zápočtů je vyčerpána !"},
        // The issuing counters hold ten digits.
        {"an issued goods invoice", [](Books&, Books& own) { own.opisy.append({.dru = "F", .cis = 9999999999}); },
         "Číselná řada faktur za zboží je vyčerpána !"},
        {"an issued advance invoice", [](Books&, Books& own) { own.opisy.append({.dru = "Z", .cis = 9999999999}); },
         "Číselná řada zálohových faktur je vyčerpána !"},
        {"a penalty invoice", [](Books&, Books& own) { own.opisy.append({.dru = "P", .cis = 9999999999}); },
         "Číselná řada penalizačních faktur je vyčerpána !"},
        {"an issued invoice of a type's own series",
         [](Books& old, Books& own) {
             // The stored ncislo of 5 is no hindrance by itself. The copy 9999999999 of type 7 in
             // the new folder exhausts the series, and the message names the type, not the goods
             // invoices.
             old.nast_vf.append({.cis = 7, .nazev = "Služby", .vl_rada = true, .ncislo = 5});
             own.opisy.append({.dru = "F", .cis = 9999999999, .onast_vf = 7});
         },
         "Číselná řada vydaných faktur typu 7 je vyčerpána !"},
        {"a tax document for an advance",
         [](Books&, Books& own) {
             own.platby.append({.obdpl = Period(201201), .banpl = "KB", .caspl = Decimal(100), .cddpl = 9999999999});
         },
         "Číselná řada daňových dokladů k přijatým zálohám je vyčerpána !"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Books old(zq, oldFolder), own = fresh();
        // The cases share one fixture, so what the previous one planted must go, or its exhausted
        // series could be refused again before the new one is reached. Type OZ stays in the old
        // drufakt, but without invoices it has no number to exhaust. A case that plants into
        // another table needs that table emptied here too.
        old.pokladna.zap();
        old.faktury.zap();
        own.pokladna.zap();
        own.faktury.zap();
        own.zapocty.zap();
        own.opisy.zap();
        own.platby.zap();
        old.nast_vf.zap();
        each.add(old, own);
        // Noted after add, because the case's own document belongs to the state that must survive:
        // the common series case expects its one invoice to be there still.
        const Dod settingsBefore = own.dod.row();
        const Dodf issuingBefore = own.dodf.row();
        const auto invoicesBefore = own.faktury.rows().size();
        Options options = Options::of(turnOfYear(defaultNewYear));
        options.oldFolder = "ob2011w/cis";
        EXPECT_EQ(test::refusalOf([&] { transfer(zq, options, checkedFolders(station, options), {}); }),
                  QString(each.refusal));
        Books after = fresh();
        EXPECT_EQ(after.dod.row().dobd, settingsBefore.dobd);
        EXPECT_EQ(after.dod.row().dczapoc, settingsBefore.dczapoc);
        EXPECT_EQ(after.faktury.rows().size(), invoicesBefore);
        EXPECT_EQ(after.dodf.row().dfak, issuingBefore.dfak);
        EXPECT_EQ(after.dodf.row().dcddpl, issuingBefore.dcddpl);
        // The cash book of the new folder was emptied above, so a row here would be an old receipt
        // left over from the refused transfer.
        EXPECT_FALSE(after.pokladna.all().exists());
        EXPECT_EQ(after.pokl.find(Pokl::Drupo == "P1")->cispop, own.pokl.find(Pokl::Drupo == "P1")->cispop);
    }
}

TEST_F(CodeLists, ReportTablesThatTheOldYearLacks)
{
    // The supply codes too, which the new year then gets from the shipped list.
    for (const char* table : {"CCENIK", "PDP_CIS"})
        station.store.drop(oldFolder, table);
    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
    // The missing tables are reported one by one before the window title is asked, and the
    // transfer goes on without them.
    user.ok("Soubor ve starém roce ob2011w/cis/CCENIK nebyl nalezen !");
    user.ok("Soubor ve starém roce ob2011w/cis/PDP_CIS nebyl nalezen !");
    // An empty title is an answer too: it is stored as it is and does not fall back to the old
    // year's title.
    user.fill("Název okna:", "").click("OK");
    readSteps();
    // A part of the message is enough for ok here, where transferWithTitle gives the full text
    // with its count of errors.
    user.click("konec").ok("v pokladně").ok("ve fakturách").finish();
    EXPECT_EQ(fresh().dod.row().fmtext, "");
}

TEST_F(CodeLists, AskNoWindowTitleWhereTheOldYearHasNoSettings)
{
    // The window title belongs to the settings table. Without it the notice is followed at once by
    // the steps, and an answer to a title question here would have no field to go into.
    station.store.drop(oldFolder, "DOD");
    const Dod before = fresh().dod.row();
    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis").click({"Převést", 1});
    user.ok("Soubor ve starém roce ob2011w/cis/DOD nebyl nalezen !");
    readSteps();
    EXPECT_EQ(user.title(), "NASTIMP");
    user.click("konec").ok("v pokladně").ok("ve fakturách").finish();
    // With no old settings to start from, the new folder keeps its own row, both its title and its
    // dobdu1.
    EXPECT_EQ(fresh().dod.row().fmtext, before.fmtext);
    EXPECT_EQ(fresh().dod.row().dobdu1, before.dobdu1);
}

} // namespace
} // namespace obrix::novyr

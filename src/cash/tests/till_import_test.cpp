/*
 * Imports the closings of shop tills from DBF files into a cash desk, with the fixture writing a
 * small set of such files and reading back what the import leaves. A closing becomes one receipt
 * with its journal lines, and only then is its record in the file marked as exported. The two
 * steps can come apart, so many tests check that a closing already stored is recognised and merely
 * marked. Others spoil one file, setting or account and expect that no receipt is stored and no
 * further mark set. Some tests call readTillData and storeTakings directly to stop between storing
 * and marking.
 */
#include "cash/commands.h"
#include "cash/rules/desk_continuity.h"
#include "cash/rules/till_import.h"
#include "cash/tests/foreign_files.h"
#include "framework/formats/dbf.h"
#include "posting/rules/posting_locks.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QFile>

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = FieldType;

/// A closing of a till, with the goods sold in it.
struct Closing {
    int key;
    QDate date;
    Decimal takings, vat1, vat2;
    int till = 1;
    bool exported = false;
    /// Goods and the amount without VAT.
    std::vector<std::pair<int, Decimal>> sales;
    /// What the bases at the two rates leave of the takings goes to the exempt base, unless it is given.
    std::optional<Decimal> base0;
};

class TillImportTest : public test::FormTest {
public:
    TillImportTest()
    {
        test::useUsualSetting(books);
        QDir().mkpath(folder);
        // The path is kept relative to the start folder and with a backslash, so the import has to
        // resolve both before it finds a file.
        books.nastimp.append({.typimp = tillImport, .soubvf = "vendix\\"});
        // ID and CISLO disagree on purpose: till 1 has number 2 and till 2 has number 1. Sorting
        // by the wrong one shows in the order of the receipts.
        formats::writeDbf(folder + "/KASY.DBF",
                          Dataset({{"ID", Type::Number, 4}, {"CISLO", Type::Number, 3}, {"POPIS", Type::Text, 30}},
                                  {{1, 2, "Kasa u vchodu"}, {2, 1, "Kasa v patře"}, {3, 3, "Kasa venku"}}));
        // Goods 1 has no account of its own and is taxed at 14 %, goods 2 lies in a group with an account.
        formats::writeDbf(folder + "/CENIK.DBF", Dataset({{"ID", Type::Number, 6},
                                                          {"ID_SKUP", Type::Number, 4},
                                                          {"TRZ_UCT", Type::Number, 6},
                                                          {"TRZ_STR", Type::Number, 3},
                                                          {"SAZBA_DPH", Type::Number, 2}},
                                                         {{1, 0, 0, 0, 14}, {2, 5, 0, 0, 20}, {3, 0, 0, 0, 20}}));
        formats::writeDbf(folder + "/SKUPINY.DBF",
                          Dataset({{"ID", Type::Number, 4}, {"TRZ_UCT", Type::Number, 6}, {"TRZ_STR", Type::Number, 3}},
                                  {{5, 60420, 0}}));
    }
    // Runs after the body of each test, so the refused imports too are checked for leaving the
    // books whole.
    ~TillImportTest() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    // Replaces the files of closings and of sales as a whole, so a second call drops the earlier
    // closings together with any marks set on them. Tests use it to begin again or to repair a
    // sales file that they spoilt.
    void writeClosings(const std::vector<Closing>& closings)
    {
        std::vector<std::vector<Value>> rows, sales;
        for (const Closing& closing : closings) {
            // The bases are worked back from the VAT at 14 % and 20 %: a VAT of 70 gives 500 and
            // one of 200 gives 1 000. With takings of 1 770 nothing then remains for the exempt
            // base.
            const Decimal base1 = divide(closing.vat1 * 100, 14, 2), base2 = divide(closing.vat2 * 100, 20, 2);
            const Decimal base0 = closing.base0.value_or(closing.takings - base1 - closing.vat1 - base2 - closing.vat2);
            rows.push_back({closing.key, closing.till, closing.date, closing.takings, base0, base1, base2, closing.vat1,
                            closing.vat2, closing.exported});
            for (const auto& [goods, amount] : closing.sales)
                sales.push_back({closing.key, goods, amount});
        }
        formats::writeDbf(closingFile, Dataset({{"ID_UZAV", Type::Number, 8},
                                                {"ID_POKL", Type::Number, 4},
                                                {"DATUM", Type::Date, 8},
                                                {"TRZBA", Type::Number, 12, 2},
                                                {"CASTKA_0", Type::Number, 12, 2},
                                                {"CASTKA_1", Type::Number, 12, 2},
                                                {"CASTKA_2", Type::Number, 12, 2},
                                                {"DAN_1", Type::Number, 12, 2},
                                                {"DAN_2", Type::Number, 12, 2},
                                                {"EXPORT", Type::Logical, 1}},
                                               rows));
        formats::writeDbf(
            folder + "/DATA_ZB.DBF",
            Dataset({{"ID_UZAV", Type::Number, 8}, {"ID_ZBOZI", Type::Number, 6}, {"PRODEJ_BD", Type::Number, 12, 2}},
                    sales));
    }
    // A plain helper that runs only when called, unlike GoogleTest's SetUp. It replaces the
    // settings text whole, so what the argument leaves out falls back to its default, while the
    // folder in soubvf stays.
    void setUp(const TillSettings& settings)
    {
        books.nastimp.where(Nastimp::Typimp == tillImport).edit([&](Nastimp& row) {
            row.popis = settingsText(settings);
        });
    }
    test::User& open() { return user.run(addCommands, "imppo_vendix"); }
    // One mark per record in the order of the file, which need not be the order in which the
    // closings are stored.
    std::vector<bool> exportMarks() { return exportMarksOf(closingFile); }
    // Reads the record afresh on each call, so it shows the balance after an import and not an
    // earlier copy.
    Pokl desk() { return books.pokl.find(Pokl::Drupo == "P1").value(); }

    // Has to stay declared before closingFile, which is built from it: members are initialised in
    // the order of their declaration.
    QString folder = startFolder / "vendix";
    QString closingFile = folder + "/DATA_KAS.DBF";
};

TEST_F(TillImportTest, TurnsAClosingIntoOneReceiptOfTheEntryPeriodWithRoundingAndMarksIt)
{
    setUp({.pw_trz1 = 60410});
    // The chart holds the settings' account and that of the goods group.
    for (const int account : {60410, 60420})
        books.anucty.append({.aucet = account, .anazev = "Tržby " + QString::number(account)});
    // The period set in dobdp_por is February, yet the receipt is expected in March, the period of
    // the entry.
    configure([](Dod& company) {
        company.dpokl_por = true;
        company.dobdp_por = Period(201202);
    });
    // The takings less VAT are 1 770 − 270 = 1 500, but the goods add up to 499.80 + 600 + 400 = 1
    // 499.80. The missing 0.20 goes to the rounding account 64800.
    writeClosings({{.key = 7,
                    .date = QDate(2012, 3, 10),
                    .takings = 1770,
                    .vat1 = 70,
                    .vat2 = 200,
                    .sales = {{1, Decimal::fromScaled(49980, 2)}, {2, 600}, {2, 400}}}});
    const QByteArray before = test::readFile(closingFile);
    open().shot("imppo_vendix").click("importovat").finish();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1770,00", "2012/03 34310 DAL 70,00", "2012/03 34320 DAL 200,00",
                            "2012/03 60410 DAL 499,80", "2012/03 60420 DAL 1000,00", "2012/03 64800 DAL 0,20"));
    // The receipt is dated 14 March, not 10 March, when the till was closed; the day of the
    // closing remains in its text and in its tip.
    const Pokladna receipt = books.pokladna.rows().at(0);
    EXPECT_EQ(receipt.obdpo, Period(201203));
    EXPECT_EQ(receipt.typpo, "D");
    EXPECT_EQ(receipt.datpo, QDate(2012, 3, 14));
    EXPECT_EQ(receipt.nazpo, "Tržba pokladny 10.03.2012");
    EXPECT_EQ(receipt.naz2po, "Kasa u vchodu");
    EXPECT_EQ(receipt.dddpo, "B6");
    // The date and takings of the closing tell it apart from another Vendix's closing of the same key.
    EXPECT_EQ(receipt.tip, "Vendix 7 20120310 1770.00");
    EXPECT_TRUE(receipt.zrupo);
    EXPECT_EQ(desk().zustpo, Decimal(1770));

    // The file belongs to another program, so apart from the mark no field of it may change.
    EXPECT_THAT(changedFields(before, test::readFile(closingFile)), ElementsAre("EXPORT"));
    // A separate DBF reader has to understand the written mark too; reading it back with the
    // program's own code could hide a shared mistake.
    EXPECT_EQ(
        test::runPython("import dbfread, sys\nprint([r['EXPORT'] for r in dbfread.DBF(sys.argv[1])])", {closingFile})
            .trimmed(),
        "[True]");

    // The mark keeps the closing out of the second import, which adds no receipt.
    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
}

/// Goods of a closing and where their revenue goes.
struct RevenueCase {
    const char* what;
    std::vector<std::pair<QString, Decimal>> sales;
    // Keyed by account and centre, so goods that agree in both are added up into one amount.
    std::map<std::pair<int, int>, Decimal> revenues;
    /// The company's further reduced and standard rates.
    std::pair<int, int> further{0, 0};
};

TEST_F(TillImportTest, FindsEachGoodsRevenueAccountAndCentreAfresh)
{
    // Four different values, so that each result shows which setting it came from.
    const TillSettings settings{.pw_trz0 = 60400, .pw_trz1 = 60410, .pw_trz2 = 60411, .pw_str = 9};
    TillData data;
    // The first group names no centre and leaves it to the settings; the second names both, which
    // lets the goods "own" prove that the price list goes before the group.
    data.groups = {{"5", {.account = 60420, .centre = 0}}, {"6", {.account = 60421, .centre = 4}}};
    data.goods = {{"group", {.group = "5", .rate = 20}},
                  {"own", {.group = "6", .account = 60430, .centre = 2, .rate = 20}},
                  {"reduced", {.rate = 14}},
                  {"standard", {.rate = 20}},
                  {"exempt", {.rate = 0}},
                  {"lost group", {.group = "77", .rate = 14}},
                  {"last year's reduced", {.rate = 10}},
                  {"last year's standard", {.rate = 19}}};
    // Worked for the third case: the reduced goods bring 5 and those of a group that does not
    // exist 1, both at 14 %, so 60410 gets 6. In the fourth, unknown goods go to 60400 and do not
    // take over 60430 from the goods before them. With 10 as a further reduced rate, goods at 19 %
    // match no rate and join the exempt ones: 7 + 3 = 10.
    const RevenueCase cases[] = {
        {"a group's account, the settings' centre", {{"group", 50}, {"group", 50}}, {{{60420, 9}, 100}}},
        {"the price list's account and centre win", {{"own", 10}}, {{{60430, 2}, 10}}},
        {"the rate decides without an account",
         {{"reduced", 5}, {"standard", 7}, {"exempt", 3}, {"lost group", 1}},
         {{{60400, 9}, 3}, {{60410, 9}, 6}, {{60411, 9}, 7}}},
        {"goods not in the price list after goods with an account",
         {{"own", 10}, {"unknown", 4}},
         {{{60400, 9}, 4}, {{60430, 2}, 10}}},
        {"a further reduced rate counts as reduced, an unused further rate of 0 as nothing",
         {{"last year's reduced", 5}, {"last year's standard", 7}, {"exempt", 3}},
         {{{60400, 9}, 10}, {{60410, 9}, 5}},
         {10, 0}},
        {"a further standard rate counts as standard",
         {{"last year's standard", 7}, {"last year's reduced", 5}, {"exempt", 3}},
         {{{60400, 9}, 8}, {{60411, 9}, 7}},
         {0, 19}},
    };
    for (const RevenueCase& each : cases) {
        SCOPED_TRACE(each.what);
        // Sales left from the case before would be added to the amounts of this one.
        data.sales.clear();
        for (const auto& [goods, amount] : each.sales)
            data.sales["1"].push_back({.goods = goods, .amount = amount});
        // A copy of the company record, changed in memory only; the books keep their rates.
        Dod company = books.dod.row();
        std::tie(company.dsd3, company.dsd4) = each.further;
        EXPECT_EQ(revenuesOf(data, {.key = "1"}, settings, company), each.revenues);
    }
}

TEST_F(TillImportTest, StoresTillsOfADayInTheirOrderAndBlocksTakingsOfAnotherMonthByTheirDate)
{
    configure([](Dod& company) { company.ddph = false; });
    // The file is out of order on purpose. Closings go by date and then by the number of the till,
    // so 10 of February comes first, then 12 from till number 1, 11 from number 2 and 13 from
    // number 3. Closing 14 is dated after 14 March and is left for later.
    writeClosings({{.key = 11, .date = QDate(2012, 3, 12), .takings = 100, .vat2 = 10, .till = 1},
                   {.key = 12, .date = QDate(2012, 3, 12), .takings = 200, .till = 2},
                   {.key = 13, .date = QDate(2012, 3, 12), .takings = 300, .till = 3},
                   {.key = 10, .date = QDate(2012, 2, 29), .takings = 50, .till = 3},
                   {.key = 14, .date = QDate(2012, 3, 15), .takings = 70, .till = 1}});
    // The name now differs in case from the one the other tests use, and the tills still have to
    // be found where file names are case-sensitive.
    QFile::rename(folder + "/KASY.DBF", folder + "/kasy.dbf");
    // By its own date closing 10 would fall into February, outside the open period, so the import
    // stops. With one date for all of them the same closing passes.
    open().choose("Do pokladny uložit datum příjmu:", "Podle data tržby").click("importovat");
    user.ok("Některé tržby neodpovídají období v pokladně.").choose("Do pokladny uložit datum příjmu:", "Všechny");
    user.click("importovat").finish();

    std::vector<std::tuple<qint64, QString, QDate, Decimal>> stored;
    for (const Pokladna& row : books.pokladna.rows())
        stored.emplace_back(row.cvupo, row.tip, row.datpo, row.caspoz);
    const QDate fixed(2012, 3, 14);
    // The balance before each receipt follows from those ahead of it: 0, then 50, then 50 + 200 =
    // 250, then 250 + 100 = 350.
    EXPECT_THAT(stored, ElementsAre(std::tuple(1, "Vendix 10 20120229 50.00", fixed, Decimal()),
                                    std::tuple(2, "Vendix 12 20120312 200.00", fixed, Decimal(50)),
                                    std::tuple(3, "Vendix 11 20120312 100.00", fixed, Decimal(250)),
                                    std::tuple(4, "Vendix 13 20120312 300.00", fixed, Decimal(350))));
    // No VAT payer, yet the VAT goes to its account; what nothing covers is rounding.
    EXPECT_EQ(books.pokladna.rows().at(2).typpo, "U");
    // The closing has no goods in the file, so after the VAT of 10 the whole remaining 90 counts
    // as rounding.
    EXPECT_THAT(journalOf(books, Hlaknif::Dintcis == 3),
                ElementsAre("2012/03 21100 MD 100,00", "2012/03 34320 DAL 10,00", "2012/03 64800 DAL 90,00"));
    EXPECT_EQ(desk().cispop, 5);
    // In the order of the file: only the last record, closing 14, stays open.
    EXPECT_THAT(exportMarks(), ElementsAre(true, true, true, true, false));
}

TEST_F(TillImportTest, AClosingWithoutTakingsIsNumberedAsAReceiptAndTheDeskContinuesFromIt)
{
    // The expected numbers hold only for a desk that counts receipts and expenses apart, so the
    // test stops here if the usual setting ever changes.
    ASSERT_FALSE(desk().cispo);
    const int expenses = desk().cispov;
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10},
                   {.key = 2, .date = QDate(2012, 3, 6)},
                   {.key = 3, .date = QDate(2012, 3, 7), .takings = 20},
                   {.key = 4, .date = QDate(2012, 3, 8)}});
    open().click("importovat").finish();

    std::vector<qint64> numbers;
    for (const Pokladna& row : books.pokladna.rows())
        numbers.push_back(row.cvupo);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4));
    // Closings of zero use up numbers 2 and 4 of the receipts, leaving 5 as the next one. The
    // expense series stays where it was, and the balance is 10 + 20 = 30.
    EXPECT_EQ(std::tuple(desk().cispop, desk().cispov, desk().zustpo), std::tuple(5, expenses, Decimal(30)));
    // The next entry asks nothing about the numbers.
    EXPECT_THAT(discontinuitiesOf(books, desk()), IsEmpty());
}

TEST_F(TillImportTest, ClosingsAreChosenAgainUnderTheLocksSoThatNoneIsStoredTwice)
{
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10}});
    const TillImport import{.upTo = QDate(2012, 3, 14)};
    // Read once and stored twice below: the second call gets data that still call the closing
    // open, and has to find its receipt in the books.
    const TillData data = readTillData(folder, TillData::Reading::Import);
    EXPECT_EQ(storeTakings(books, data, import, posting::zamkni_hkf(books, "P")), 1);
    // Another station, or this one after a run that broke before its marks, read the same closings.
    EXPECT_EQ(storeTakings(books, data, import, posting::zamkni_hkf(books, "P")), 0);
    // Storing sets no mark by itself. The command below sets it, and adds no second receipt for a
    // closing that it finds stored.
    EXPECT_THAT(exportMarks(), ElementsAre(false));
    open().click("importovat").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(true));
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
}

// The goods name their closing by its key: two closings of one key each posted the goods of both.
TEST_F(TillImportTest, RefusesAClosingToTakeWhoseKeyAnotherClosingHas)
{
    // The other closing of the key makes the sales ambiguous even if it was exported already, so
    // both states have to be refused.
    for (const bool exported : {false, true}) {
        writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}},
                       {.key = 2, .date = QDate(2012, 3, 5), .takings = 20, .sales = {{1, 20}}},
                       {.key = 1, .date = QDate(2012, 3, 6), .takings = 30, .exported = exported, .sales = {{1, 30}}}});
        open().click("importovat");
        user.ok("Import se nezdařil.\nSoubor " + closingFile +
                ", věta 1: pole ID_UZAV má stejnou hodnotu jako věta 3.");
        user.press(Qt::Key_Escape).ok("Import nebyl proveden.").finish();
        EXPECT_THAT(books.pokladna.rows(), IsEmpty());
        // Closing 2 is sound by itself, yet it is neither stored nor marked, as the refusal covers
        // the whole file.
        EXPECT_THAT(exportMarks(), ElementsAre(false, false, exported));
    }
}

// A closing without its date has no period to go to: the whole file is refused and nothing is marked.
TEST_F(TillImportTest, RefusesAClosingToTakeWithoutItsDate)
{
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}},
                   {.key = 2, .takings = 20, .sales = {{1, 20}}}});
    open().click("importovat");
    user.ok("Import se nezdařil.\nSoubor " + closingFile + ", věta 2: pole DATUM má nepřípustnou hodnotu.");
    user.press(Qt::Key_Escape).ok("Import nebyl proveden.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));
}

TEST_F(TillImportTest, AClosingThatABrokenRunStoredIsOnlyMarkedWhateverItsDate)
{
    writeClosings({{.key = 1, .date = QDate(2012, 2, 28), .takings = 10}});
    const TillImport fixed{.upTo = QDate(2012, 3, 14), .fixedDate = QDate(2012, 3, 1)};
    // Storing without marking leaves the state of a run that broke off between the two steps.
    EXPECT_EQ(
        storeTakings(books, readTillData(folder, TillData::Reading::Import), fixed, posting::zamkni_hkf(books, "P")),
        1);
    // The file is written again with both closings unmarked, so only the receipt in the books
    // tells that the first was taken.
    writeClosings({{.key = 1, .date = QDate(2012, 2, 28), .takings = 10}, {.key = 2, .date = QDate(2012, 3, 5)}});
    // Dated by its takings, the February closing would be refused as outside the period. It is no
    // longer to be stored, so its date must not block the import of the second one.
    open().choose("Do pokladny uložit datum příjmu:", "Podle data tržby").click("importovat").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
    std::vector<QDate> dates;
    for (const Pokladna& row : books.pokladna.rows())
        dates.push_back(row.datpo);
    // The first receipt keeps the date given to it by the broken run; the second takes that of its
    // closing.
    EXPECT_THAT(dates, ElementsAre(QDate(2012, 3, 1), QDate(2012, 3, 5)));
}

// The user corrected the receipt of a closing that a broken run stored without its mark; a receipt stored before its
// TIP kept more than the key is still known by its text and takings.
TEST_F(TillImportTest, AClosingThatABrokenRunStoredIsOnlyMarkedAfterItsReceiptWasCorrected)
{
    writeClosings(
        {{.key = 1, .date = QDate(2012, 3, 5), .takings = 10}, {.key = 2, .date = QDate(2012, 3, 6), .takings = 20}});
    const TillImport upTo{.upTo = QDate(2012, 3, 14)};
    EXPECT_EQ(
        storeTakings(books, readTillData(folder, TillData::Reading::Import), upTo, posting::zamkni_hkf(books, "P")), 2);
    // Each receipt loses a different trace of its closing: the first its text, with the full tip
    // left, the second the date and takings in its tip, with the text left. Either remaining trace
    // has to be enough.
    books.pokladna.where(Pokladna::Cvupo == 1).edit([](Pokladna& row) { row.nazpo = "Tržba 5.3., hotovost"; });
    books.pokladna.where(Pokladna::Cvupo == 2).edit([](Pokladna& row) { row.tip = "Vendix 2"; });

    open().click("importovat").finish();
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    // 10 + 20; a closing stored a second time would raise it.
    EXPECT_EQ(desk().zustpo, Decimal(30));
}

TEST_F(TillImportTest, AClosingThatLastYearTookWithoutItsMarkIsOnlyMarkedInTheNewYear)
{
    writeClosings({{.key = 1, .date = QDate(2011, 12, 30), .takings = 10}});
    {
        Books lastYear{zq, addFolder("R2011")};
        test::useUsualSetting(lastYear);
        const TillImport fixed{.upTo = QDate(2012, 3, 14), .fixedDate = QDate(2012, 3, 1)};
        EXPECT_EQ(storeTakings(lastYear, readTillData(folder, TillData::Reading::Import), fixed,
                               posting::zamkni_hkf(lastYear, "P")),
                  1);
    }
    // Names the folder of last year's books, which is how the current ones find the receipt stored
    // there.
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    const TillData data = readTillData(folder, TillData::Reading::Import);
    // The closing is neither offered for import nor left open: it is marked on the strength of
    // last year's receipt, and this year gets no row.
    EXPECT_THAT(closingsToTake(books, data, QDate(2012, 3, 14)), IsEmpty());
    EXPECT_EQ(markTakenClosings(books, data), 1);
    EXPECT_THAT(exportMarks(), ElementsAre(true));
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
}

TEST_F(TillImportTest, AnotherInstallationsClosingUnderATakenKeyIsStoredAndNotMerelyMarked)
{
    writeClosings({{.key = 7, .date = QDate(2012, 3, 5), .takings = 100}});
    open().click("importovat").finish();
    // The second shop's Vendix numbers its closings from 1 as well.
    writeClosings({{.key = 7, .date = QDate(2012, 3, 6), .takings = 250}});
    open().click("importovat").finish();

    std::vector<Decimal> takings;
    for (const Pokladna& row : books.pokladna.rows())
        takings.push_back(row.caspop);
    // Compared by key alone, the second closing would be taken for the first, marked and lost from
    // the books. Its date and takings differ, so it is stored as well and the desk reaches 350.
    EXPECT_THAT(takings, ElementsAre(Decimal(100), Decimal(250)));
    EXPECT_EQ(desk().zustpo, Decimal(350));
    EXPECT_THAT(exportMarks(), ElementsAre(true));
}

TEST_F(TillImportTest, PreviewsTheOpenClosingsAndTheLastWeeksTakenOnes)
{
    // The four closings stand on both sides of the two limits. Of the exported ones, that of 8
    // March lies within the last week before 14 March and that of 1 March does not. Of the open
    // ones, that of 2 March is shown however old it is, while that of 15 March comes after the day
    // up to which the import runs.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 1), .takings = 10, .exported = true},
                   {.key = 2, .date = QDate(2012, 3, 8), .takings = 20, .exported = true},
                   {.key = 3, .date = QDate(2012, 3, 2), .takings = 30},
                   {.key = 4, .date = QDate(2012, 3, 15), .takings = 40}});
    open().click("ukázat náhled");
    const test::GridUser grid(user);
    EXPECT_THAT(grid.column("Datum"), ElementsAre("02.03.2012", "08.03.2012"));
    EXPECT_THAT(grid.column("Tržba"), ElementsAre("30,00", "20,00"));
    EXPECT_TRUE(grid.hasFocus());
    user.shot("imppo_vendix_nahled");
    // With the limit before the first closing nothing is left to show, and the user is told so.
    user.fill("Importovat tržby do data:", "29.02.2012").click("ukázat náhled").ok("Nejsou žádná data.");
    user.press(Qt::Key_Escape).ok("Import nebyl proveden.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
}

TEST_F(TillImportTest, RefusesBadFoldersAndFilesAndClosesAtTheLocks)
{
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10}});
    const auto setFolder = [&](const QString& kept) {
        books.nastimp.where(Nastimp::Typimp == tillImport).edit([&](Nastimp& row) { row.soubvf = kept; });
    };
    setFolder("");
    open().click("importovat").ok("Nastavte cestu k datům z Vendixu.").click("ukázat náhled");
    user.ok("Nastavte cestu k datům z Vendixu.").press(Qt::Key_Escape).ok("Import nebyl proveden.").finish();
    // The folder of the books themselves is refused with the same words as a path that is not set.
    setFolder(books.folder);
    open().click("importovat").ok("Nastavte cestu k datům z Vendixu.").press(Qt::Key_Escape).ok("Import").finish();
    // This folder exists but holds none of the files, which has a message of its own.
    setFolder("jinde\\");
    QDir().mkpath(startFolder / "jinde");
    open().click("importovat").ok("Na nastavené cestě nejsou data z Vendixu.").press(Qt::Key_Escape).ok("Import");
    user.finish();
    setFolder("vendix\\");

    // A desk that is not in the books counts as not chosen.
    setUp({.pw_pokl = "P9"});
    open().click("importovat").ok("Vyberte pokladnu.").press(Qt::Key_Escape).ok("Import").finish();
    setUp({});
    // The sales file loses two of its fields; the message has to name the file and the first one
    // missing.
    formats::writeDbf(folder + "/DATA_ZB.DBF", Dataset({{"ID_UZAV", Type::Number, 8}}, {{1}}));
    open().click("importovat").ok("Import se nezdařil.\nV souboru " + folder + "/DATA_ZB.DBF chybí pole ID_ZBOZI.");
    user.press(Qt::Key_Escape).ok("Import").finish();
    // Kept to be put back after the spoilt price list, as the later steps need a readable one.
    const QByteArray prices = test::readFile(folder + "/CENIK.DBF");
    // Content that is no table at all is reported in the same way, by the first field it lacks,
    // and must not crash the reading.
    startFolder.write("vendix/CENIK.DBF", "not a table");
    open().click("importovat").ok("Import se nezdařil.\nV souboru " + folder + "/CENIK.DBF chybí pole ID.");
    user.press(Qt::Key_Escape).ok("Import").finish();
    startFolder.write("vendix/CENIK.DBF", prices);
    // Writes the sales file with all its fields again, so that from here on only the locks stand
    // in the way.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10}});

    test::Workstation other(*this);
    {
        // The block ends the other station's hold on the posting locks, so the next refusal comes
        // from the desk's record alone.
        const posting::PostingLocks held = posting::zamkni_hkf(other.books, "P");
        open().click("importovat").ok("POKLADNA").ok("Import nebyl proveden.").finish();
    }
    {
        Pokl held = other.books.pokl.find(Pokl::Drupo == "P1").value();
        // The posting locks are free this time, and the import fails later, at writing the desk.
        // No receipt may remain from it.
        const Lock lock = other.books.pokl.lock(held);
        open().click("importovat").ok("POKL").ok("Pokladna P1 nemohla být nahrána.").finish();
    }
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));
}

TEST_F(TillImportTest, RefusesGoodsAmountsOfATakenClosingThatNoPostingCanHold)
{
    // Closing 1 is already taken and closing 2 is not; the same kind of amount is to be ignored in
    // the first and refused in the second.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .exported = true},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 20}});
    const auto writeSales = [&](const Decimal& taken) {
        formats::writeDbf(
            folder + "/DATA_ZB.DBF",
            Dataset({{"ID_UZAV", Type::Number, 8}, {"ID_ZBOZI", Type::Number, 6}, {"PRODEJ_BD", Type::Number, 12, 3}},
                    {{1, 1, Decimal::fromScaled(3335, 3)}, {2, 1, taken}}));
    };
    writeSales(Decimal::fromScaled(19995, 3));
    open().click("importovat").ok("Soubor " + folder + "/DATA_ZB.DBF, věta 2: pole PRODEJ_BD má nepřípustnou hodnotu.");
    user.finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(true, false));

    // A closing taken long ago may keep what it likes.
    writeSales(Decimal(20));
    open().click("importovat").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 20,00", "2012/03 60400 DAL 20,00"));
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
}

// Revenue went to whatever account the price list or a goods group named, in the chart or not.
TEST_F(TillImportTest, RefusesWholeARevenueAccountThatTheChartLacks)
{
    // Closing 1 could be posted; only goods 2 of closing 2 lead through group 5 to the missing
    // 60420. Neither of them is stored.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 20, .sales = {{2, 20}}}});
    open().click("importovat");
    user.ok("Soubor " + folder + "/SKUPINY.DBF, věta 1: účet tržeb 60420 není v účtovém rozvrhu.").finish();
    // Goods 2 now name 60430 themselves, so the refusal has to point to the price list and its
    // second record, no longer to the group.
    formats::writeDbf(folder + "/CENIK.DBF", Dataset({{"ID", Type::Number, 6},
                                                      {"ID_SKUP", Type::Number, 4},
                                                      {"TRZ_UCT", Type::Number, 6},
                                                      {"TRZ_STR", Type::Number, 3},
                                                      {"SAZBA_DPH", Type::Number, 2}},
                                                     {{1, 0, 0, 0, 14}, {2, 5, 60430, 0, 20}}));
    open().click("importovat");
    user.ok("Soubor " + folder + "/CENIK.DBF, věta 2: účet tržeb 60430 není v účtovém rozvrhu.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));

    books.anucty.append({.aucet = 60430, .anazev = "Tržby za zboží"});
    setUp({.pw_trz1 = 60430, .pw_zaokr = 64899});
    // Takings of 10 against goods of 9 leave 1 to round, so the rounding account is needed and its
    // absence from the chart matters.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 9}}}});
    open().click("importovat").ok("Nastavení importu: účet zaokrouhlení 64899 není v účtovém rozvrhu.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());

    // Leaving out pw_zaokr brings back the usual rounding account, which the chart has, and the
    // same closing passes.
    setUp({.pw_trz1 = 60430});
    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
}

// The journal keeps no centre that the list lacks: the posting editor would refuse it on a line typed in.
TEST_F(TillImportTest, RefusesWholeARevenueOrRoundingCentreThatTheListLacks)
{
    // Centres are checked only where the company keeps them and the account takes them, so both
    // are switched on for revenue and for rounding.
    configure([](Dod& company) { company.dstr = true; });
    books.syucty.where(Syucty::Sucet == 604 || Syucty::Sucet == 648).edit([](Syucty& account) {
        account.sstred = true;
    });
    // The only centre in the list at first; 8, 6 and 9 are each refused below from a different
    // source.
    books.str.append({.scis = 2});
    formats::writeDbf(folder + "/CENIK.DBF", Dataset({{"ID", Type::Number, 6},
                                                      {"ID_SKUP", Type::Number, 4},
                                                      {"TRZ_UCT", Type::Number, 6},
                                                      {"TRZ_STR", Type::Number, 3},
                                                      {"SAZBA_DPH", Type::Number, 2}},
                                                     {{1, 0, 0, 2, 14}, {2, 0, 0, 8, 20}}));
    // Group 5 gets centre 6, which does no harm while goods 2 have a centre of their own.
    formats::writeDbf(
        folder + "/SKUPINY.DBF",
        Dataset({{"ID", Type::Number, 4}, {"TRZ_UCT", Type::Number, 6}, {"TRZ_STR", Type::Number, 3}}, {{5, 0, 6}}));
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 20, .sales = {{2, 20}}}});
    open().click("importovat");
    user.ok("Soubor " + folder + "/CENIK.DBF, věta 2: středisko 8 není v číselníku středisek.").finish();

    // Goods without a centre of their own take their group's, and then the settings'.
    formats::writeDbf(folder + "/CENIK.DBF", Dataset({{"ID", Type::Number, 6},
                                                      {"ID_SKUP", Type::Number, 4},
                                                      {"TRZ_UCT", Type::Number, 6},
                                                      {"TRZ_STR", Type::Number, 3},
                                                      {"SAZBA_DPH", Type::Number, 2}},
                                                     {{1, 0, 0, 2, 14}, {2, 5, 0, 0, 20}, {3, 0, 0, 0, 0}}));
    open().click("importovat");
    user.ok("Soubor " + folder + "/SKUPINY.DBF, věta 1: středisko 6 není v číselníku středisek.").finish();
    setUp({.pw_str = 9});
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{3, 10}}}});
    open().click("importovat").ok("Nastavení importu: středisko 9 není v číselníku středisek.").finish();
    // The rounding line takes the settings' centre as well.
    setUp({.pw_str = 9});
    // Goods 1 have the valid centre 2, so the refusal can come only from the rounding of 10 − 9 =
    // 1.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 9}}}});
    open().click("importovat").ok("Nastavení importu: středisko 9 není v číselníku středisek.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));

    // With 9 in the list the import that was just refused goes through, and the two lines show
    // both sources: the revenue has the goods' centre 2, the rounding the settings' 9.
    books.str.append({.scis = 9});
    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Ucet == 60400)->str, 2);
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Ucet == 64800)->str, 9);
}

TEST_F(TillImportTest, RefusesWholeTakingsOfATaxDocumentKindThatTheListLacks)
{
    // The kind of tax document is the only thing wrong here, and it comes from the settings, so
    // the message names them and not a file.
    setUp({.pw_ddd = "Q9"});
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{3, 10}}}});
    open().click("importovat").ok("Nastavení importu: chybný druh daňového dokladu Q9.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false));
}

// Within a crown the takings may have been rounded to whole crowns; beyond it the VAT return would get bases that the
// takings do not have.
TEST_F(TillImportTest, RefusesWholeTakingsWhoseBasesAndVatDoNotMakeThemUp)
{
    // The second closing adds up to 2 + 100 + 20 = 122 against takings of 120, which is off by
    // more than a crown.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{3, 10}}},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 120, .vat2 = 20, .sales = {{3, 100}}, .base0 = 2}});
    open()
        .click("importovat")
        .ok("Soubor " + closingFile +
            ", věta 2: základy a DPH daňového dokladu neodpovídají "
            "jeho částce.");
    user.finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));

    // Now 1 + 100 + 20 = 121: a difference of exactly one crown is still accepted.
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{3, 10}}},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 120, .vat2 = 20, .sales = {{3, 100}}, .base0 = 1}});
    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
}

TEST_F(TillImportTest, RefusesWholeTakingsThatTheDeskWouldPostToNoAccount)
{
    // Account 0 stands for none. Only the second closing has VAT, yet the first is not stored
    // either.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.ud2pop = 0; });
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}},
                   {.key = 2, .date = QDate(2012, 3, 6), .takings = 121, .vat2 = 21, .sales = {{3, 100}}}});
    open().click("importovat").ok("Pokladna P1: účet DPH 0 není v účtovém rozvrhu.").finish();
    // The VAT account is put right and the cash account spoilt, so that each refusal has a single
    // cause.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.ud2pop = 34320, desk.uctpo = 21199; });
    open().click("importovat").ok("Pokladna P1: účet pokladny 21199 není v účtovém rozvrhu.").finish();
    // The cash account that takes centres takes the desk's, which the list may have lost.
    configure([](Dod& company) { company.dstr = true; });
    books.syucty.where(Syucty::Sucet == 211).edit([](Syucty& account) { account.sstred = true; });
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.uctpo = 21100, desk.strpo = 4; });
    open().click("importovat").ok("Pokladna P1: středisko 4 není v číselníku středisek.").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));
}

// A day of more returns than sales takes cash out of the desk: no more than it holds, as at entry.
TEST_F(TillImportTest, RefusesWholeTakingsAfterWhichTheDeskIsBelowZero)
{
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.zustpo = desk.zustmpo = 50; });
    // The closings are judged one after another, with the balance carried on: 50 + 20 = 70, and 70
    // − 100 falls below zero at the second record.
    writeClosings(
        {{.key = 1, .date = QDate(2012, 3, 5), .takings = 20}, {.key = 2, .date = QDate(2012, 3, 6), .takings = -100}});
    open().click("importovat").ok("Soubor " + closingFile + ", věta 2: Zůstatek je menší než nula !").finish();
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_EQ(desk().zustpo, Decimal(50));
    EXPECT_THAT(exportMarks(), ElementsAre(false, false));

    // 80 + 20 − 100 = 0, and an empty desk is allowed.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.zustpo = desk.zustmpo = 80; });
    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
    EXPECT_TRUE(desk().zustpo.isZero());
}

// The takings, in CZK, set the desk's balance in its currency from their CZK figures.
TEST_F(TillImportTest, RefusesADeskKeptInAForeignCurrencyAndLeavesTheFormOpen)
{
    writeClosings({{.key = 1, .date = QDate(2012, 3, 5), .takings = 10, .sales = {{1, 10}}}});
    // 1 000 CZK for 40 EUR. A receipt counted in CZK would put the wrong figure into the balance
    // in euros.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) {
        desk.cizmpo = true;
        desk.menapo = "EUR";
        desk.zustpo = 1000;
        desk.zustmpo = 40;
    });
    const QByteArray file = test::readFile(closingFile);
    const QString refusal =
        "Soubor " + closingFile + ": pohyby v Kč nelze nahrát do pokladny P1, která je vedena v EUR.";
    // The form stays open after the refusal, so another desk could be chosen; the test leaves it
    // with Escape.
    open().click("importovat").ok(refusal).press(Qt::Key_Escape).ok("Import").finish();
    const TillImport import{.upTo = QDate(2012, 3, 31)};
    // The same refusal has to come from storing itself, which can be called without the form.
    EXPECT_EQ(test::refusalOf([&] {
                  storeTakings(books, readTillData(folder, TillData::Reading::Import), import,
                               posting::zamkni_hkf(books, "P"));
              }),
              refusal);
    EXPECT_THAT(books.pokladna.rows(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_EQ(std::pair(desk().zustpo, desk().zustmpo), std::pair(Decimal(1000), Decimal(40)));
    // Compared byte by byte, so a mark set or any other write to the file would show.
    EXPECT_EQ(test::readFile(closingFile), file);
}

TEST_F(TillImportTest, SettingsAreChosenByKeyboardAndKeptOnlyWhenSaved)
{
    books.pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    // The accounts have to be in the chart before they are typed into the settings.
    for (const int account : {60410, 60411, 60412, 64810})
        books.anucty.append({.aucet = account, .anazev = "Tržby " + QString::number(account)});
    QDir().mkpath(startFolder / "jinde");
    open().press(Qt::CTRL | Qt::Key_Tab).press(Qt::Key_F4).pick(startFolder / "jinde");
    // The account numbers are typed without Return: a field that is full passes the cursor on to
    // the next one.
    user.press(Qt::Key_Tab).type("60410").type("60411").type("60412").type("64810");
    user.choose("Pokladna, do které jsou tržby importovány:", "P2").shot("imppo_vendix_nastaveni");
    user.click("uložit nastavení").ok("Nastavení bylo uloženo.");
    // The settings were saved separately, so leaving without an import does not take them back.
    user.press(Qt::Key_Escape).ok("Import nebyl proveden.").finish();

    const Nastimp record = books.nastimp.find(Nastimp::Typimp == tillImport).value();
    // The folder was picked by its full path but is kept relative to the start folder.
    EXPECT_EQ(record.soubvf, "jinde/");
    const TillSettings kept = tillSettingsOf(record);
    EXPECT_EQ(std::tuple(kept.pw_trz0, kept.pw_trz1, kept.pw_trz2, kept.pw_zaokr, kept.pw_pokl),
              std::tuple(60410, 60411, 60412, 64810, QString("P2")));
}

} // namespace
} // namespace obrix::cash

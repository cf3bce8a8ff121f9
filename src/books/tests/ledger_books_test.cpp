/*
 * Drives the ledger, trial balance and account movement forms as a user would and compares their
 * workbooks and printed pages with known figures. Each test starts from the sample year posted by
 * the fixture, some add documents or ledger entries before opening a form, and the fixture turns
 * exports and prints into rows of text. Fields, ticks and the chosen layout carry over from one
 * step to the next within a run, so the steps of a test depend on their order. Balances are debit
 * less credit, so a credit balance is negative.
 */
#include "books/commands.h"
#include "support/books/documents.h"
#include "support/books/sample_year.h"
#include "support/core/printers.h"
#include "support/ui/user.h"

namespace obrix::books {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Posts the sample year anew for each test, so entries and settings changed by one test do not
// shift the figures of another.
class LedgerBooks : public test::FormTest {
public:
    LedgerBooks() { test::postSampleYear(*this); }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    // Returns the heads as the first row, with cells parted by '|'. The form must be open, since
    // the export is started by its button.
    QStringList exported()
    {
        // The counter gives each export of a test its own file, export1.xls, then export2.xls, so
        // a later export never meets the file of an earlier one.
        const QString file = startFolder / QString("export%1.xls").arg(++exports_);
        user.click("export").pick(file).ok("Uloženo do souboru");
        return test::rowsOfWorkbook(file);
    }

    /// Only the columns from `first` to `last`, and without the heads.
    QStringList exported(int first, int last)
    {
        // Columns count from 0 and `last` is included: exported(4, 7) keeps the fifth to the
        // eighth.
        QStringList rows = exported().mid(1);
        for (QString& row : rows)
            row = row.section('|', first, last);
        return rows;
    }

    /// Without the second column, which names the account.
    QStringList exportedAmounts()
    {
        QStringList rows = exported();
        // "22100|name|50000|50000" becomes "22100|50000|50000". The head row is cut the same way,
        // so heads and amounts stay aligned.
        for (QString& row : rows)
            row = row.section('|', 0, 0) + '|' + row.section('|', 2);
        return rows;
    }

    // Non-breaking spaces become plain ones, so expected amounts can be typed as "48 480,00".
    QStringList printed() { return user.click("tisk").printed().replace(QChar::Nbsp, ' ').split('\n'); }

private:
    int exports_ = 0;
};

TEST_F(LedgerBooks, BalancesOfAMonthAndOfCentres)
{
    run("t0hkniha").fill("Období:", "201202").click("Analytické účty");
    EXPECT_EQ(user.title(), "Hlavní kniha - hosp.rok 2012/01 - 2012/12");
    // The closing balance is the month's opening plus debit less credit: for 34300, -6000 + 2080 -
    // 0 = -3920.
    EXPECT_THAT(exportedAmounts(),
                IsSupersetOf({"UCET|ZUSTR|ZUSTM|POHYBMMD|POHYBMDAL|ZUSTK", "22100|50000|50000|36000|0|86000",
                              "31100|0|36000|0|36000|0", "34300|0|-6000|2080|0|-3920"}));
    EXPECT_THAT(printed(), Contains("Celkem | 0,00 | 0,00 | 48 480,00 | 48 480,00 | 0,00"));

    // The centre works as a mask here: 199 takes in the -30000 of centre 101 but leaves out the
    // 12400 that centre 201 earned in March.
    user.fill("Období:", "201203").fill("Středisko:", "199");
    EXPECT_THAT(exportedAmounts().mid(1),
                ElementsAre("51800|0|10400|0|0|10400", "55100|0|0|2500|0|2500", "60200|0|-30000|0|0|-30000"));
    user.fill("Středisko:", "999").fill("Zakázka:", "??001").click("Syntetické účty / střediska");
    EXPECT_THAT(exportedAmounts().mid(1), ElementsAre("602|101|0|-30000|0|0|-30000", "602|201|0|0|0|12400|-12400"));
    user.click("konec").finish();
}

TEST_F(LedgerBooks, EveryLayoutPrintsTheSameTurnover)
{
    run("t0hkniha").tick("Uvádět MD-DAL v měsíci (pro SU a AU)");
    for (const QString& layout : user.entries("Tvar:")) {
        user.click(layout);
        // The form opens on March, whose turnover is 17 380. The layout from the start of the year
        // adds the opening 170 000 to the year's 101 860, which gives 271 860.
        const QString total = layout == "Položky od začátku roku" ? "271 860,00 | 271 860,00" : "17 380,00 | 17 380,00";
        // value(0) yields an empty string when no total was printed, so a missing line fails the
        // check instead of reading past the list.
        EXPECT_TRUE(printed().filter("Celkem | ").value(0).contains(total)) << layout;
    }
    user.click("konec").finish();
}

TEST_F(LedgerBooks, ForeignPrintsTranslateTheSubtitleCaptionByCaption)
{
    // Both tuples must deduce to the same type, or the braced list would not compile.
    for (const auto& [language, layout, subtitle] :
         {std::tuple{1, "Posten seit Jahresbeginn", "Posten seit Jahresbeginn     Zeitraum: 2012/03"},
          std::tuple{2, "Items Year to Date", "Items Year to Date     Period: 2012/03"}}) {
        station.txjazyk = language;
        run("t0hkniha").click(layout);
        // Drops the notices gathered so far, so that the check below sees only those of the print.
        user.takeNotices();
        EXPECT_THAT(printed(), Contains(subtitle));
        // The notice of the work stands as it is in every language.
        EXPECT_THAT(user.takeNotices(), Contains("Moment prosím ...")) << language;
        user.press(Qt::Key_Escape).finish();
    }
}

TEST_F(LedgerBooks, ItemsContinueTheirBalanceAndTakeTheirDocumentsDateAndText)
{
    test::useUsualSetting(books);
    const Pokladna receipt = test::addCashDocument(books, 80, {.nazpo = "Novák", .naz2po = "Doplatek"});
    const Faktury invoice = books.faktury.rows().at(0);
    const Period march(201203);
    // The entry has no text of its own; `did` ties it to the receipt, from which the date and text
    // are taken.
    books.hlaknif.append(
        {.obdobi = march, .ucet = 31100, .dal = 80, .dtyp = "PP", .ddruh = "P1", .dintcis = 4, .did = receipt.id});
    // This one keeps its own text, yet prints with the invoice's date, 10.01.2012, though it is
    // posted to March.
    books.hlaknif.append({.obdobi = march,
                          .ucet = 31100,
                          .dal = 1,
                          .pozn = "Odpis",
                          .dtyp = "UC",
                          .styp = "FO",
                          .sdruh = "01",
                          .sintcis = 1,
                          .sid = invoice.id});
    test::postToLedger(books, march, 31100, 64800, 7);

    // Choosing this layout clears the English tick and locks it, even when it was set before.
    run("t0hkniha").tick("Anglicky").click("Položky v období");
    EXPECT_EQ(user.value("Anglicky"), "NE");
    EXPECT_FALSE(user.isEnabled("Anglicky"));
    // The balance runs on from line to line: on 31100 the write-off gives -1, the invoice adds 14
    // 880 and the receipt takes 80, leaving 14 799.
    EXPECT_THAT(printed(), IsSupersetOf({"Stav na počátku měsíce | -3 920,00", "Konečný stav | 2 480,00 | -6 400,00",
                                         "10.01.2012 | FO 01 | 1 | Odpis | 1,00 | -1,00",
                                         "01.03.2012 | PP P1 | 4 | Novák | 80,00 | 14 799,00",
                                         "30.03.2012 | 31.03.2012 | ID | 1 | Odpisy | 2 500,00 | -22 500,00"}));

    // With this setting the receipt shows its second text, "Doplatek", in place of "Novák".
    configure([](Dod& company) { company.dpoznpo = true; });
    user.fill("Pro účty:", "31100").enter("31100").click("Položky od začátku roku");
    EXPECT_THAT(exported(4, 7), ElementsAre("Faktura|FO|01|1", "Úhrada|BP|KB|2001", "Odpis|FO|01|1", "Faktura|FO|01|2",
                                            "Doplatek|PP|P1|4", "|ID||2"));

    user.fill("Pro účty:", "60200").enter("60200").click("Položky v období / střediska");
    // The centre's subtotal counts from its own items, while the account's closing balance
    // includes the opening: -30 000 - 12 400 = -42 400.
    EXPECT_THAT(printed(), IsSupersetOf({"Středisko 201 celkem | 12 400,00 | -12 400,00",
                                         "Konečný stav 60200 | 12 400,00 | -42 400,00"}));
    user.click("konec").finish();
}

TEST_F(LedgerBooks, CashLinesOfEveryDeskTakeTheirDocumentsText)
{
    test::useUsualSetting(books);
    books.pokl.append({.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    for (const QString desk : {"P1", "E1"}) {
        const Pokladna document = test::addCashDocument(books, 50, {.oznpo = desk, .nazpo = "Novák " + desk});
        // Both entries carry the number 1, so only the desk and the document's id tell them apart.
        // A match by number alone could give one text twice and lose the other.
        books.hlaknif.append({.obdobi = Period(201203),
                              .ucet = 31500,
                              .dal = 50,
                              .dtyp = "PP",
                              .ddruh = desk,
                              .dintcis = 1,
                              .did = document.id});
    }

    run("t0hkniha").fill("Období:", "201203").fill("Pro účty:", "31500").enter("31500");
    for (const QString layout : {"Položky v období", "Položky v období / střediska", "Položky od začátku roku"}) {
        user.click(layout);
        const QStringList rows = exported().mid(1);
        EXPECT_EQ(rows.filter("Novák E1").size(), 1) << layout << rows.join('\n').toStdString();
        EXPECT_EQ(rows.filter("Novák P1").size(), 1) << layout;
    }
    user.click("konec").finish();
}

TEST_F(LedgerBooks, PaymentWithoutPartnerTakesThatOfItsInvoice)
{
    run("t0hkniha").fill("Pro účty:", "22100").enter("32100").click("Anal. účty /střediska / partneři");
    // The columns after the account are centre and partner. The payment of 36000 stands under
    // partner 11, so on 31100 it cancels that partner's invoice to 0 instead of leaving -36000
    // under partner 0.
    EXPECT_THAT(exportedAmounts().mid(1),
                ElementsAre("22100|0|0|50000|50000|0|0|50000", "22100|0|11|0|36000|0|0|36000", "31100|0|11|0|0|0|0|0",
                            "31100|0|33|0|0|14880|0|14880", "32100|0|22|0|-12480|0|0|-12480"));
    user.click("konec").finish();
}

TEST_F(LedgerBooks, EnglishLastsForOnePrint)
{
    // With its English name emptied, the account must export a blank name, which shows that the
    // export still follows the tick after the print.
    books.syucty.where(Syucty::Sucet == 22).edit([](Syucty& account) { account.snazeva.clear(); });
    run("t0hkniha").tick("Anglicky");
    const QStringList page = printed();
    EXPECT_THAT(page, Contains("General Ledger"));
    EXPECT_EQ(page.filter("Produced by OBRIX").size(), 1);
    // The station's own English flag must be off again once the print is done.
    EXPECT_FALSE(station.sest_en);
    const QStringList sheet = exported();
    EXPECT_TRUE(sheet.at(0).startsWith("SYN|SNAZEVA|") && sheet.at(1).startsWith("022||")) << sheet.join('\n');
    user.click("konec").finish();
}

TEST_F(LedgerBooks, WithoutCentresOnlyTheBookStillFiltersByThem)
{
    configure([](Dod& company) { company.dstr = false; });
    run("t0hkniha").fill("Středisko:", "102");
    EXPECT_THAT(exported(0, 0), ElementsAre("518"));
    user.click("konec").finish();
    EXPECT_FALSE(run("t0predv").isEnabled("Středisko:"));
    user.click("konec").finish();
}

TEST_F(LedgerBooks, TrialBalanceOfTheYearAndOfAMonth)
{
    run("t0predv");
    // Pairs of debit and credit for opening, turnover and closing: 170 000 + 101 860 = 271 860 on
    // either side.
    const QString totals = "Celkem | 170 000,00 | 170 000,00 | 101 860,00 | 101 860,00 | 271 860,00 | 271 860,00";
    EXPECT_THAT(printed(), Contains(totals));
    user.click("Analytické účty");
    EXPECT_THAT(printed(), Contains(totals));
    EXPECT_THAT(exportedAmounts(), IsSupersetOf({"UCET|POC_MD|POC_DAL|ROK_MD|ROK_DAL|KONEC_MD|KONEC_DAL",
                                                 "08200|0|20000|0|2500|0|22500"}));

    user.click("Za měsíc");
    // The opening keeps both sides, 2 080 debit and 6 000 credit, rather than their difference.
    EXPECT_EQ(printed().filter("34300").filter("2 080,00 | 6 000,00 | 0,00 | 2 480,00").size(), 1);
    user.click("Syntetické účty").tick("Do počátečního stavu uvést rozdíl");
    // The tick nets only the opening, 6 000 - 2 080 = 3 920 credit. The closing keeps both sides:
    // 2 080, and 6 000 + 2 480 = 8 480.
    EXPECT_EQ(printed().filter("343 | ").filter("0,00 | 3 920,00 | 0,00 | 2 480,00 | 2 080,00 | 8 480,00").size(), 1);

    user.fill("Pro účty:", "60000").tick("Kompletní účtová osnova");
    const QStringList sheet = exportedAmounts();
    // The complete chart lists every synthetic account plus the head row, overriding the lower
    // bound of 60000, so even 022 appears with zeros.
    EXPECT_EQ(sheet.size(), books.syucty.all().count() + 1);
    EXPECT_THAT(sheet, IsSupersetOf({"UCET|POC_MD|POC_DAL|MES_MD|MES_DAL|KONEC_MD|KONEC_DAL", "022|0|0|0|0|0|0",
                                     "602|0|30000|0|12400|0|42400"}));
    user.click("konec").finish();
}

TEST_F(LedgerBooks, MovementsOfAnAccount)
{
    // Marks order AB001 as closed, which the tick for open orders further down relies on.
    books.uzakaz.append({.zcis = "AB001", .zuzav = true});
    run("t0pohyb").fill("Synt.účet:", "082");
    // Month 00 is the year's opening balance, shown as a row of its own before the movements.
    EXPECT_THAT(exported(), ElementsAre("OBDOBI|DTYP|DDRUH|DINTCIS|UCET|MD|DAL|POZN|ZAK",
                                        "201200|OD||0|08200|0|20000||", "201203|OD|OD|1|08200|0|2500|Odpisy|"));

    user.click("Analytický účet").fill("Anal.účet:", "60200");
    EXPECT_THAT(printed(), Contains("2012/03 | FO 01 | 2 | 60200 | 201 | CD001 | Faktura | 12 400,00 | -42 400,00"));
    user.tick("Pouze měsíční obraty");
    EXPECT_THAT(printed(), Contains("Celkem | 0,00 | 42 400,00 | -42 400,00"));
    user.tick("Jen otevřené");
    // Leaving out the closed order removes 30 000 of the 42 400, so only March's 12 400 on CD001
    // remains.
    EXPECT_THAT(exported(), ElementsAre("OBDOBI|MD|DAL", "201203|0|12400"));
    // Here 299 does not take in centre 201, unlike the mask in the ledger. Without matching
    // movements the workbook still has its heads.
    user.fill("Středisko:", "299");
    EXPECT_THAT(exported(), ElementsAre("OBDOBI|MD|DAL"));
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::books

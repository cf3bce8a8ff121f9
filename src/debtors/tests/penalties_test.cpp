/*
 * Checks the reckoning of penalties for late payment, first by calling the rule on a small set of
 * books and then through the form that takes its conditions, exports and prints. The fixture
 * stores payments paired with invoices in books.plafa, side O for customers and D for suppliers. A
 * check takes the initial conditions of one side, changes a threshold, rate, date or partner, and
 * compares the rows as text. The expected figures follow amount times days times 0.05 percent.
 * Rows of the fixture stay beside those a check adds, so expected lists must reckon with both.
 */
#include "debtors/commands.h"
#include "debtors/rules/penalties.h"
#include "support/books/documents.h"
#include "support/books/sample_year.h"
#include "support/ui/user.h"

namespace obrix::debtors {
namespace {

using namespace test;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// Customer 102's payments of 2012, and a supplier's late one.
struct Penalties : FormTest {
    Penalties()
    {
        useUsualSetting(books);
        // The initial conditions are made from the station, so its working date has to stand
        // before a check asks for them.
        station.datum = QDate(2012, 3, 31);
        books.afm.append({.fcis = 102, .fna1 = "Stavebniny Kolář"});
        // 2012003, paid in two parts, 10 and 30 days late.
        pairing(2012003, 40000, QDate(2012, 1, 31), QDate(2012, 2, 10));
        // From 31.01. to 01.03. is 30 days because 2012 is a leap year: 60,000.00 x 30 x 0.0005 is
        // 900.00, and the part above earns 40,000.00 x 10 x 0.0005, which is 200.00.
        pairing(2012003, 60000, QDate(2012, 1, 31), QDate(2012, 3, 1));
        // Paid before it was due.
        pairing(2012009, 50000, QDate(2012, 2, 29), QDate(2012, 2, 24));
        // Carried over from the last year and paid 17 days late.
        pairing(2111088, 10000, QDate(2011, 12, 31), QDate(2012, 1, 17));
        // A write-off has no payment date, so no penalty.
        books.plafa.append({.zdatum = QDate(2012, 3, 15),
                            .zplatba = "U",
                            .zsmefa = "O",
                            .zcisfa = 2012001,
                            .zcasfa = 100000,
                            .zdatfa = QDate(2012, 1, 1),
                            .zcfmfa = 102});
        // The supplier's row would earn 90,000.00 x 30 x 0.0005, or 1,350.00, so it would stand
        // out in a list of side O if the sides were mixed.
        pairing(4711, 90000, QDate(2012, 1, 31), QDate(2012, 3, 1), "D");
    }

    // Stores one bank payment that settles exactly its own amount. As zcaspl and zcasfa are equal
    // here, these rows cannot show which of the two the penalty is reckoned on; a check of that
    // must store its own rows with different amounts.
    void pairing(qint64 symbol, int amount, QDate due, QDate paid, const QString& side = "O")
    {
        books.plafa.append({.zdatum = paid,
                            .zobd = Period(paid.year() * 100 + paid.month()),
                            .zplatba = "B",
                            .zoznpl = "B1",
                            .zcvupl = 7001,
                            .zcispl = symbol,
                            .zcaspl = amount,
                            .zdatpl = paid,
                            .zsmefa = side,
                            .zdrufa = "OF",
                            .zcisfa = symbol,
                            .zcasfa = amount,
                            .zdatfa = due,
                            .zcfmfa = 102});
    }

    // Writes each row as "symbol days penalty", with the penalty in its printed form with a
    // decimal comma, so one comparison covers the choice of rows, their order, the days and the
    // rounding.
    QStringList listed(const PenaltyConditions& conditions)
    {
        QStringList rows;
        for (const PenaltyRow& row : penalties(books, conditions))
            rows << QString("%1 %2 %3").arg(row.fa_vars).arg(row.dny).arg(row.penale.toString());
        return rows;
    }
};

// Both parts of invoice 2012003 are reckoned separately on their own amount and days, not on the
// invoice as a whole. Lowering the threshold lets in 200.00 and then 85.00, while the payment made
// before it was due stays out even at zero.
TEST_F(Penalties, ReckonEachPaymentOnTheAmountThatItSettled)
{
    PenaltyConditions conditions = PenaltyConditions::initial(station, "O");
    EXPECT_THAT(listed(conditions), ElementsAre("2012003 30 900,00"));
    conditions.threshold = 100;
    EXPECT_THAT(listed(conditions), ElementsAre("2012003 10 200,00", "2012003 30 900,00"));
    conditions.threshold = 0;
    EXPECT_THAT(listed(conditions), ElementsAre("2012003 10 200,00", "2012003 30 900,00", "2111088 17 85,00"));
    // With no rate each penalty is zero, and zero is not above the threshold of zero.
    conditions.rate = 0;
    EXPECT_THAT(listed(conditions), IsEmpty());

    conditions = PenaltyConditions::initial(station, "D");
    EXPECT_THAT(listed(conditions), ElementsAre("4711 30 1350,00"));
    // The supplier was paid on 01.03.2012, one day after this end of the range, so the row drops
    // out by its date and not by its amount.
    conditions.to = QDate(2012, 2, 29);
    EXPECT_THAT(listed(conditions), IsEmpty());
}

TEST_F(Penalties, TheThresholdIsExclusive)
{
    // 1,000,000.00 ten days late and 100,000.00 a hundred days late both earn 5,000.00.
    EXPECT_EQ(penaltyOf(10, 1000000, Decimal::fromScaled(5, 2)), 5000);
    EXPECT_EQ(penaltyOf(100, 100000, Decimal::fromScaled(5, 2)), 5000);
    PenaltyConditions conditions = PenaltyConditions::initial(station, "O");
    // The largest penalty of side O is exactly 900.00, so a comparison that let equal amounts
    // through would list it.
    conditions.threshold = 900;
    EXPECT_THAT(listed(conditions), IsEmpty());

    // The penalty is compared before it is rounded: 1,000.01 ten days late earns 5.00005, which is more than 5.00.
    books.plafa.append({.zdatum = QDate(2012, 2, 11),
                        .zplatba = "B",
                        .zdatpl = QDate(2012, 2, 11),
                        .zsmefa = "O",
                        .zcisfa = 2012050,
                        .zcasfa = Decimal::fromScaled(100001, 2),
                        .zdatfa = QDate(2012, 2, 1),
                        .zcfmfa = 103});
    // The row prints as 5,00, the same as the threshold, and is still listed. Rounding before the
    // comparison would lose it. Contains is used because the fixture's 85.00, 200.00 and 900.00
    // are above 5 as well.
    conditions.threshold = 5;
    EXPECT_THAT(listed(conditions), Contains("2012050 10 5,00"));
}

TEST_F(Penalties, AnEarlyRefundOfACreditNoteEarnsNone)
{
    // A credit note of -100,000.00 refunded a hundred days before it was due: minus times minus is no penalty.
    books.plafa.append({.zdatum = QDate(2012, 1, 20),
                        .zplatba = "B",
                        .zdatpl = QDate(2012, 1, 20),
                        .zsmefa = "O",
                        .zcisfa = 2012060,
                        .zcasfa = -100000,
                        .zdatfa = QDate(2012, 4, 29),
                        .zcfmfa = 103});
    // Multiplied out, -100,000.00 by -100 days would give plus 5,000.00 and pass the threshold, so
    // the sign of the days or of the amount has to be judged before the product is.
    EXPECT_THAT(listed(PenaltyConditions::initial(station, "O")), ElementsAre("2012003 30 900,00"));
}

TEST_F(Penalties, CountTheDaysAfterTheDueDayOnWhatEachPairingSettledToTheHaler)
{
    const struct {
        qint64 symbol;
        Decimal settled, paid;
        QDate due, on;
    } pairings[] = {
        // The payment was 250.00 more than it settled: 30,000.00 for 21 days over the turn of the year is 315.00.
        {1, 30000, 30250, QDate(2011, 12, 20), QDate(2012, 1, 10)},
        // 27.02. to 01.03. of a leap year is 3 days: 18.518505 is 18.52.
        {2, 12345.67_d, 12345.67_d, QDate(2012, 2, 27), QDate(2012, 3, 1)},
        // The day after the due day is one day: 0.505 is 0.51.
        {3, 1010, 1010, QDate(2012, 3, 5), QDate(2012, 3, 6)},
        // Paid on the due day.
        {4, 50000, 50000, QDate(2012, 3, 9), QDate(2012, 3, 9)},
        // A credit note refunded late earns no penalty.
        {5, -2000, -2000, QDate(2012, 3, 1), QDate(2012, 3, 6)},
    };
    for (const auto& each : pairings)
        books.plafa.append({.zdatum = each.on,
                            .zplatba = "B",
                            .zcaspl = each.paid,
                            .zdatpl = each.on,
                            .zsmefa = "O",
                            .zcisfa = each.symbol,
                            .zcasfa = each.settled,
                            .zdatfa = each.due,
                            .zcfmfa = 105});
    PenaltyConditions conditions = PenaltyConditions::initial(station, "O");
    // Narrowing the range to partner 105 keeps the fixture's payments of customer 102 out, so the
    // threshold can go down to zero. Pairing 1 also tells the two amounts apart: the paid
    // 30,250.00 would have earned 317.63.
    conditions.firstPartner = conditions.lastPartner = 105;
    conditions.threshold = 0;
    EXPECT_THAT(listed(conditions), ElementsAre("1 21 315,00", "2 3 18,52", "3 1 0,51"));
}

TEST_F(Penalties, TheRateAndTheThresholdTakeNoSign)
{
    user.run(addCommands, "t3spar('O')");
    const struct {
        const char *box, *reason;
    } cases[] = {
        {"Výše penále:", "Zadejte číslo od 0 do 99,99."},
        {"Pro částky vyšší než:", "Zadejte číslo od 0 do 9999999999,99."},
    };
    // A refused number raises its notice and keeps the user in the box. The zero that follows is
    // within both ranges, so the next box can be reached with nothing wrong left behind.
    for (const auto& each : cases) {
        EXPECT_THAT(user.fill(each.box, "-1").takeNotices(), ElementsAre(each.reason)) << each.box;
        EXPECT_TRUE(user.isAt(each.box)) << each.box;
        user.fill(each.box, "0");
    }
    user.click("konec").finish();
}

TEST_F(Penalties, ExportsTheRowsWithDaysAndPenalty)
{
    const QString file = station.path("penale.xls");
    user.run(addCommands, "t3spar('O')").click("export").pick(file).ok("Uloženo do souboru");
    const QStringList rows = rowsOfWorkbook(file);
    // Under the initial conditions there are the heading and one row, the penalty of 900.00. Dates
    // are the workbook's day numbers: 40939 is the due day 31.01.2012 and 40969 is 01.03.2012, 30
    // days later.
    ASSERT_EQ(rows.size(), 2) << qPrintable(rows.join('\n'));
    EXPECT_TRUE(rows[0].startsWith("DATUM|OBDOBI|FA_SBORNIK|FA_DRUH")) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[0].endsWith("|DNY|PENALE")) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].contains("|40939|2012003|60000|")) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[1].endsWith("|40969|60000||30|900")) << qPrintable(rows[1]);

    // The lower threshold typed into the form applies to the next print: 200.00 joins 900.00, and
    // the total becomes 1,100.00.
    user.fill("Pro částky vyšší než:", "100").click("tisk");
    const QString text = user.printed();
    EXPECT_TRUE(text.contains("200,00")) << qPrintable(text);
    EXPECT_TRUE(text.contains("1 100,00")) << qPrintable(text);
    user.click("Od partnera").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Adresář partnerů");
    user.press(Qt::Key_Escape);

    const QString none = station.path("nic.xls");
    user.fill("Pro částky vyšší než:", "1000000").click("export").pick(none).ok("Uloženo do souboru");
    // With nothing above the threshold the export still writes a workbook, holding just its
    // heading.
    EXPECT_EQ(rowsOfWorkbook(none).size(), 1);
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::debtors

/*
 * Tests penalty invoices from the pick of late invoices through the count of days and amounts to
 * the stored copy, the pending row and the print. The constructor lays down two late invoices of
 * partner 1001 and one of another partner, and a helper picks the candidates into the blank rows
 * of a new document. The expected amounts rest on the fixture's date, up to which an unpaid
 * invoice is counted.
 */
#include "issuing/rules/issued_parts.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/tests/documents_fixture.h"

namespace obrix::issuing {

namespace {

class Penalties : public DocumentsTest {
public:
    Penalties()
    {
        // A late invoice that has since been paid: due on 10 February and paid on 5 March 2012,
        // which makes 24 days.
        Faktury paid = invoice(1001, 1200201, 18450);
        books.faktury.edit(paid.recno, [](Faktury& row) {
            row.prifa = QDate(2012, 1, 27);
            row.datfa = QDate(2012, 2, 10);
            row.zplfa = QDate(2012, 3, 5);
            row.zbyfa = 0;
            row.zrufa = true;
        });
        Faktury open = invoice(1001, 1200202, 7333);
        books.faktury.edit(open.recno, [](Faktury& row) {
            row.prifa = QDate(2012, 2, 15);
            row.datfa = QDate(2012, 2, 29);
        });
        // Belongs to another partner, so it must not show up among the candidates of 1001.
        invoice(1002, 1200203, 500);
    }

    // Fills the rows from the top, one for each candidate, and leaves the rest blank. The rate
    // goes both into the header and into each pick, so the rows and the header agree from the
    // start.
    PenaltyDocument picked(const Decimal& rate)
    {
        PenaltyDocument document = newPenalty(books, today);
        document.head.llcfm = 1001;
        document.head.llna1 = "Truhlářství Šťastný";
        document.rate = rate;
        const auto candidates = penaltyCandidates(books, 1001);
        for (std::size_t i = 0; i < candidates.size(); ++i)
            takeInvoice(document.rows[i], candidates[i], rate, today);
        return document;
    }
};

TEST_F(Penalties, APickCountsAtOnceAndTheHeaderRateCountsEveryRowAgain)
{
    PenaltyDocument document = picked(0.05_d);
    ASSERT_EQ(penaltyCandidates(books, 1001).size(), 2u);
    EXPECT_EQ(penaltyDays(document.rows[0], today), 24);
    // The rate is a percentage for each day: 18450 × 0.05 % × 24 days = 221.40.
    EXPECT_EQ(document.rows[0].zpcen, 221.40_d);
    EXPECT_EQ(penaltyDays(document.rows[1], today), 20);
    EXPECT_EQ(document.rows[1].zpcen, 73.33_d);

    // Setting the rate changes no row by itself; the call below recounts them.
    document.rate = 0.1_d;
    applyHeaderRate(document, today);
    EXPECT_EQ(document.rows[0].zpcen, 442.80_d);
    EXPECT_EQ(document.rows[1].zpcen, 146.66_d);
    // The rows add up to 442.80 + 146.66 = 589.46, and the total is rounded to tenths.
    EXPECT_EQ(penaltyTotal(document), 589.50_d);
}

TEST_F(Penalties, ARowCountsItsOwnRateOnlyWithoutAHeaderRateAndNoDaysWithoutADueDate)
{
    PenaltyRow row{.zcast = 10000, .zdats = QDate(2012, 1, 10), .zdatz = QDate(2012, 1, 20), .zcen = 0.1_d};
    // A header rate of 0 means none, so the row's own 0.1 % counts: 10000 × 0.1 % × 10 days = 100.
    recomputePenalty(row, 0, today);
    EXPECT_EQ(row.zpcen, 100);
    recomputePenalty(row, 0.05_d, today);
    EXPECT_EQ(row.zpcen, 50);
    // Paid five days before it was due, the row counts minus five days: 10000 × 0.05 % × -5 = -25.
    row.zdatz = QDate(2012, 1, 5);
    recomputePenalty(row, 0.05_d, today);
    EXPECT_EQ(row.zpcen, -25);
    row.zdats = {};
    recomputePenalty(row, 0.05_d, today);
    EXPECT_EQ(row.zpcen, 0);
}

TEST_F(Penalties, TheStoreLeavesACopyAnUnpostedPendingRowAndTheNextNumber)
{
    PenaltyDocument document = picked(0.1_d);
    document.head.pdfa1 = "Penále za pozdní úhradu";
    const Fakturyr row = storePenalty(books, document);
    EXPECT_EQ(row.casfa, 589.50_d);
    EXPECT_EQ(row.casfa0, 589.50_d);
    EXPECT_EQ(row.obdfa, Period(201203));
    EXPECT_EQ(row.drufa, "OF");
    EXPECT_EQ(row.dddfa, "B0");
    EXPECT_EQ(row.datfa, QDate(2012, 4, 3));
    EXPECT_FALSE(row.muc);
    EXPECT_FALSE(books.doklfr.all().exists());
    EXPECT_EQ(books.dodf.row().dfap, 2);
    // The store also keeps the footer text in the settings.
    EXPECT_EQ(books.dodf.row().dfa1p, "Penále za pozdní úhradu");

    const Opisy copy = books.opisy.row();
    EXPECT_EQ(copy.dru, "P");
    EXPECT_EQ(copy.onapmena, "Kč") << "the list of copies shows the currency";
    EXPECT_EQ(copy.ocastka, 589.50_d);
    // Each row ends with a carriage return, so the empty piece after the last one is skipped.
    const QStringList lines = copy.ozbozi.split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), blankRows);
    // The columns run together without separators, so only their fixed widths tell them apart.
    EXPECT_EQ(lines[0], "   120020127.01.201210.02.201205.03.2012       18450,00  0,100      442,80");
    EXPECT_EQ(lines[2], "         0  .  .      .  .      .  .               0,00  0,000        0,00");
}

// Also when another station has unticked the VAT payer since this one read the settings.
TEST_F(Penalties, AFirmThatIsNoVatPayerGetsAPendingRowWithoutTaxData)
{
    test::Workstation second(*this);
    second.configure([](Dod& company) { company.ddph = false; });
    const Fakturyr row = storePenalty(books, picked(0.1_d));
    EXPECT_EQ(row.casfa, 589.50_d);
    EXPECT_TRUE(row.dddfa.trimmed().isEmpty());
    // For a VAT payer this field holds the whole total; here it must stay zero while casfa keeps
    // the amount.
    EXPECT_TRUE(row.casfa0.isZero());
    EXPECT_FALSE(row.mdd);
}

// A penalty holds no VAT and its total goes to tenths whatever the settings: settings of prices and rounding changed
// elsewhere while it is on the screen leave the total that its form showed.
TEST_F(Penalties, PriceAndRoundingSettingsChangedElsewhereMeanwhileLeaveTheTotalAsShown)
{
    const PenaltyDocument document = picked(0.1_d);
    ASSERT_EQ(penaltyTotal(document), 589.50_d);
    repriceElsewhere();
    EXPECT_EQ(storePenalty(books, document).casfa, 589.50_d);
    EXPECT_EQ(books.opisy.row().ocastka, 589.50_d);
}

TEST_F(Penalties, ThePrintFillsAPageAndDropsTheBlankRowsBeyondIt)
{
    PenaltyDocument document = picked(0.1_d);
    const auto rows = penaltyPrintRows(books, document);
    // The third row is already blank, so the print keeps blank rows just as far as the page needs
    // them.
    EXPECT_EQ(rows.size(), std::size_t(usualBodyLines));
    EXPECT_EQ(rows[1].zcen, 0.1_d);
    EXPECT_TRUE(rows[2].zcen.isZero());
}

} // namespace

} // namespace obrix::issuing

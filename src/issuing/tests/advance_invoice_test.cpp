/*
 * Checks how an advance invoice splits an amount into base and VAT, and what its store leaves in
 * the copy, the pending row and the settings. The tests build a document with `newAdvance`, set
 * the rate and one amount, and let `fromBase` or `fromTotal` work out the rest before the store.
 * `advanceOf` turns a stored copy back into a document, which is how a correction starts.
 */
#include "issuing/rules/advance_invoice.h"
#include "issuing/tests/documents_fixture.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

namespace {

using Advances = DocumentsTest;

TEST_F(Advances, VatIsMovedUpToTheNextTenthFromTheBaseOrFromTheTotal)
{
    // `given` is the total when `total` is set and the base otherwise; `other` is the figure
    // expected for the one not given.
    struct Case {
        bool total;
        Decimal given;
        int rate;
        Decimal vat, other;
    };
    // 500.03 at 14 % is 70.0042 and gives 70, so a fraction below a heller does not lift the
    // tenth, while 100.11 at 20 % is 20.022 and goes up to 20.10. From a total of 121 the tax is
    // 20.17, raised to 20.20, and the base is the remainder, 100.80. A rate of 17 is charged as
    // 20: the base of 100 gets 20 of VAT.
    const Case cases[] = {{false, 500.03_d, 14, 70, 570.03_d},
                          {true, 121, 20, 20.20_d, 100.80_d},
                          {false, 100.11_d, 20, 20.10_d, 120.21_d},
                          {true, 300, 0, 0, 300},
                          {false, 100, 17, 20, 120}};
    for (const Case& c : cases) {
        AdvanceDocument document = newAdvance(books, today);
        document.rate = c.rate;
        if (c.total) {
            document.head.llzal = c.given;
            fromTotal(books.station, document);
            EXPECT_EQ(document.base, c.other);
        } else {
            document.base = c.given;
            fromBase(books.station, document);
            EXPECT_EQ(document.head.llzal, c.other);
        }
        EXPECT_EQ(document.vat, c.vat) << c.given.toString();
    }
}

TEST_F(Advances, TheStoreKeepsTheSplitInTheCopyAndTheWholeAmountUntaxedInThePendingRow)
{
    AdvanceDocument document = newAdvance(books, today);
    document.head.llcfm = 1001;
    document.head.llna1 = "Truhlářství Šťastný";
    document.text = "Záloha na dodávku oken";
    document.rate = 14;
    document.base = 500.03_d;
    fromBase(books.station, document);
    const IssueOutcome stored = storeAdvance(books, document);

    EXPECT_EQ(stored.copy.dru, "Z");
    EXPECT_EQ(stored.copy.ocas1, 500.03_d);
    EXPECT_EQ(stored.copy.odan1, 70);
    EXPECT_EQ(stored.copy.ocastka, 570.03_d);
    EXPECT_EQ(stored.copy.ozbozi, "Záloha na dodávku oken");
    const Fakturyr row = stored.pending.value();
    EXPECT_EQ(row.casfa, 570.03_d);
    EXPECT_EQ(row.casfa0, 570.03_d);
    EXPECT_TRUE(row.danfa1.isZero());
    EXPECT_TRUE(row.zalohova);
    EXPECT_EQ(row.drufa, "OZ");
    EXPECT_EQ(row.dddfa, "Z1");
    EXPECT_EQ(row.ad2fa, "zál.fa 1");
    // The advance took number 1, so the counter stands at 2, and its text is kept in the settings
    // as well.
    EXPECT_EQ(books.dodf.row().dfaz, 2);
    EXPECT_EQ(books.dodf.row().dfatz, "Záloha na dodávku oken");

    // The rate is the group's one that gives the VAT stored, not the VAT cut from the base.
    EXPECT_EQ(advanceOf(books, stored.copy).rate, 14);
}

// Another station unticks the VAT payer or changes a rate while the advance is open, whose split the form made by the
// settings before: nothing is written.
TEST_F(Advances, VatSettingsChangedElsewhereMeanwhileStopTheStore)
{
    AdvanceDocument document = newAdvance(books, today);
    document.rate = 14;
    document.base = 500;
    fromBase(books.station, document);
    const Dod original = books.dod.row();
    for (const std::function<void(Dod&)>& change :
         {std::function<void(Dod&)>([](Dod& company) { company.ddph = false; }),
          std::function<void(Dod&)>([](Dod& company) { company.dsd1 = 15; })}) {
        test::Workstation second(*this);
        second.configure(change);
        EXPECT_EQ(test::refusalOf([&] { storeAdvance(books, document); }), posting::vatSettingsChanged);
        EXPECT_FALSE(books.opisy.all().exists());
        EXPECT_FALSE(books.fakturyr.all().exists());
        // Each change is undone before the next one. With the VAT payer still unticked, the second
        // refusal would prove nothing about the changed rate.
        second.configure([&](Dod& company) {
            company.ddph = original.ddph;
            company.dsd1 = original.dsd1;
        });
    }
}

// Neither prices with VAT nor the rounding of invoice totals count in an advance: settings changed elsewhere while it
// is on the screen leave the figures that its form worked out.
TEST_F(Advances, PriceAndRoundingSettingsChangedElsewhereMeanwhileLeaveTheFiguresAsWorkedOut)
{
    AdvanceDocument document = newAdvance(books, today);
    document.rate = 14;
    document.base = 500.03_d;
    fromBase(books.station, document);
    // The settings change between the working out and the store, so figures worked out again by
    // the store would show up below.
    repriceElsewhere();
    const IssueOutcome stored = storeAdvance(books, document);
    EXPECT_EQ(stored.copy.ocas1, 500.03_d);
    EXPECT_EQ(stored.copy.odan1, 70);
    EXPECT_EQ(stored.copy.ocastka, 570.03_d);
    EXPECT_EQ(stored.pending.value().casfa, 570.03_d);
    EXPECT_EQ(books.dodf.row().dfaz, 2);
}

// A correction opens the copy with the split it was stored with, at a reduced, the standard or no rate.
TEST_F(Advances, ACopyReadsBackTheSplitItWasStoredWithAtEachRate)
{
    for (const int rate : {14, 20, 0}) {
        AdvanceDocument document = newAdvance(books, today);
        document.head.llcfm = 1001;
        document.rate = rate;
        // Neither 14 % of this base, 14.0154, nor 20 % of it, 20.022, falls on a whole tenth. The
        // VAT stored is therefore no exact percentage of the base, and the rate has to be
        // recognised in spite of that.
        document.base = 100.11_d;
        fromBase(books.station, document);
        const AdvanceDocument back = advanceOf(books, storeAdvance(books, document).copy);
        EXPECT_EQ(back.rate, rate);
        EXPECT_EQ(back.base, document.base) << rate;
        EXPECT_EQ(back.vat, document.vat) << rate;
        EXPECT_EQ(back.head.llzal, document.head.llzal) << rate;
    }
}

TEST_F(Advances, ACorrectionRewritesItsOwnRowBesideOthersOfTheNumberAndMovesNoCounter)
{
    // This row shares number 1 with the advance stored below but belongs to another customer and
    // kind. A correction that looked for its row by the number alone would overwrite its amount of
    // 10.
    books.fakturyr.append(
        {.obdfa = Period(201203), .drufa = "OF", .smefa = "O", .cisfa = 1, .casfa = 10, .cfmfa = 2002});
    AdvanceDocument document = newAdvance(books, today);
    document.head.llcfm = 1001;
    document.rate = 14;
    document.base = 500.03_d;
    fromBase(books.station, document);
    const Opisy copy = storeAdvance(books, document).copy;
    // The period moves on between issue and correction; the rewritten row is expected in the new
    // one, 201204.
    books.dod.edit([](Dod& company) { company.dobdo = Period(201204); });

    AdvanceDocument correction = advanceOf(books, copy);
    // The new base gives 84 of VAT at 14 % and a total of 684.
    correction.base = 600;
    fromBase(books.station, correction);
    const IssueOutcome corrected = storeAdvance(books, correction, copy);
    EXPECT_EQ(corrected.copy.odan1, 84);
    EXPECT_EQ(corrected.copy.ocastka, 684);
    const Fakturyr row = corrected.pending.value();
    EXPECT_EQ(row.casfa, 684);
    EXPECT_EQ(row.obdfa, Period(201204));
    EXPECT_EQ(row.drufa, "OZ");
    EXPECT_EQ(books.fakturyr.find(Fakturyr::Cfmfa == 2002)->casfa, 10);
    EXPECT_EQ(books.dodf.row().dfaz, 2);
    EXPECT_EQ(books.opisy.all().count(), 1);
    EXPECT_EQ(books.opisy.row().onapmena, "Kč") << "the list of copies shows the currency";

    // Once its own row is gone, a goods invoice's row of the same number, partner and date is not taken for it.
    books.fakturyr.remove(row);
    const Fakturyr goods = books.fakturyr.append(
        {.smefa = "O", .cisfa = 1, .casfa = 10, .prifa = row.prifa, .ad2fa = "fa 1", .cfmfa = 1001});
    EXPECT_FALSE(storeAdvance(books, correction, corrected.copy).pending);
    EXPECT_EQ(books.fakturyr.read(goods.recno).casfa, 10);
}

TEST_F(Advances, WithoutKeptAdvancesOnlyTheCopyIsWrittenYetTheCounterMoves)
{
    books.dodf.edit([](Dodf& settings) { settings.dulozf = false; });
    AdvanceDocument document = newAdvance(books, today);
    document.rate = 0;
    // At rate 0 the whole total goes into `ocas0` of the copy, with nothing to split off. The
    // counter still moves from 1 to 2, because the number was used even though no pending row
    // exists.
    document.head.llzal = 300;
    fromTotal(books.station, document);
    const IssueOutcome stored = storeAdvance(books, document);
    EXPECT_FALSE(stored.pending);
    EXPECT_EQ(stored.copy.ocas0, 300);
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(books.dodf.row().dfaz, 2);
}

} // namespace

} // namespace obrix::issuing

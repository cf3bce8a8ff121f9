/*
 * Checks the arithmetic of VatCalculator without books or dialogs. One calculator holds a
 * document's total and its rates, and its methods fill a VatSplit or settle what is left over.
 */
#include "posting/rules/vat_split.h"

#include "support/core/printers.h"

namespace obrix::posting {

TEST(VatSplit, PutsTheTotalAtOneRate)
{
    // The first flag rounds the tax up to a tenth, 122.81 to 122.90, and the base gives way. The
    // second puts the tax on top of the total, the third leaves it out.
    const struct {
        VatCalculator calculator;
        VatRate rate;
        Decimal base, vat;
    } cases[] = {
        {{1000, 14, 20}, VatRate::Reduced, 877.19_d, 122.81_d},
        {{-1000, 14, 20}, VatRate::Reduced, -877.19_d, -122.81_d},
        {{1000, 14, 20, true}, VatRate::Reduced, 877.10_d, 122.90_d},
        {{1234.56_d, 14, 20, true}, VatRate::Standard, 1028.76_d, 205.80_d},
        {{2500, 14, 20, false, true}, VatRate::Standard, 2500, 500},
        {{1234.56_d, 14, 20, true, true}, VatRate::Standard, 1234.56_d, 247},
        {{1000, 14, 20, false, false, true}, VatRate::Standard, 1000, 0},
    };
    for (const auto& c : cases) {
        // The leftovers 5 and 7 must be cleared, or the split would not balance.
        VatSplit split{.base0 = 5, .rest = 7};
        c.calculator.putAll(split, c.rate);
        EXPECT_EQ(split.base1 + split.base2, c.base);
        EXPECT_EQ(split.vat1 + split.vat2, c.vat);
        EXPECT_TRUE(c.calculator.isBalanced(split));
    }
}

TEST(VatSplit, FillsWhatIsLeftUnlessWithinACrown)
{
    const VatCalculator calculator{1770, 14, 20};
    VatSplit split{.base1 = 500, .vat1 = 70, .rest = 3};
    // 1770 - 570 leaves 1200, hence 1000 and 200.
    calculator.fillBase(split, VatRate::Standard);
    EXPECT_EQ(split, (VatSplit{.base1 = 500, .base2 = 1000, .vat1 = 70, .vat2 = 200}));

    // Only 1 crown is missing now, so neither call changes anything.
    split.vat2 = 199;
    calculator.fillBase(split, VatRate::None);
    calculator.balance(split);
    EXPECT_EQ(split, (VatSplit{.base1 = 500, .base2 = 1000, .vat1 = 70, .vat2 = 199}));

    split.vat2 = 178.60_d;
    calculator.balance(split);
    EXPECT_EQ(split.rest, 21);

    // What is left goes to whole crowns, halves away from zero, on a credit note too.
    for (const auto& [total, rest] : {std::pair(1000.55_d, 501_d), std::pair(1000.45_d, 500_d),
                                      std::pair(-1000.55_d, -501_d), std::pair(-1000.45_d, -500_d)}) {
        const VatCalculator document{total, 14, 20};
        VatSplit left{.base0 = total.sign() * 500};
        document.balance(left);
        EXPECT_EQ(left.rest, rest) << total.toString().toStdString();
    }
}

} // namespace obrix::posting

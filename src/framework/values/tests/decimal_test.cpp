/*
 * These tests fix the arithmetic and the texts of Decimal: the direction of rounding, exact large
 * products, errors on overflow and division by zero, and Czech number formats. Results are often
 * compared as text, which also checks the number of decimals and the sign.
 */
#include "framework/values/decimal.h"

#include "framework/values/errors.h"
#include "support/core/printers.h"

namespace obrix {

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // -2.485 tells the four methods apart by direction: round goes away from zero, truncate
    // towards it, floor down and ceil up. Negative decimals round whole digits, here to thousands,
    // and a result of zero carries no minus.
    const struct {
        Decimal number;
        int decimals;
        const char *rounded, *truncated, *floor, *ceil;
    } cases[] = {
        {2.485_d, 2, "2,49", "2,48", "2,48", "2,49"},   {-2.485_d, 2, "-2,49", "-2,48", "-2,49", "-2,48"},
        {2.4849_d, 2, "2,48", "2,48", "2,48", "2,49"},  {-0.004_d, 2, "0,00", "0,00", "-0,01", "0,00"},
        {1.5_d, 3, "1,500", "1,500", "1,500", "1,500"}, {42'500, -3, "43000", "42000", "42000", "43000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.number.round(c.decimals).toString(), c.rounded);
        EXPECT_EQ(c.number.truncate(c.decimals).toString(), c.truncated);
        EXPECT_EQ(c.number.floor(c.decimals).toString(), c.floor);
        EXPECT_EQ(c.number.ceil(c.decimals).toString(), c.ceil);
    }
}

TEST(Decimal, ConvertsTheLargestAmountExactlyAndRoundsOnce)
{
    EXPECT_EQ(0.1_d + 0.20_d, 0.3_d);
    EXPECT_EQ(divide(9999999999999.99_d * 99999.999999_d, 1000, 2), 999999999989999.00_d);
    EXPECT_EQ(divide(15000 * 8.437_d, 100, 2), 1265.55_d);
    EXPECT_EQ(divide(1, -8, 2), -0.13_d);
    // The quotient is 0.2469. Rounding it first to 0.25 and then to one decimal would give 0.3.
    EXPECT_EQ(divide(0.12345_d, 0.5_d, 1), 0.2_d);
}

TEST(Decimal, ThrowsInsteadOfGivingAWrongResult)
{
    // The square is near 10 to the 40th, and the number itself already exceeds a 64-bit integer.
    const Decimal huge = 99999999999999999999.0_d;
    EXPECT_THROW(huge * huge, Error);
    EXPECT_THROW(huge.toScaled(0), Error);
    EXPECT_THROW(divide(1, 0.00_d, 2), Error);
}

TEST(Decimal, ReadsAndWritesCzechNumbers)
{
    EXPECT_EQ(Decimal::parse(u" -1 234,5 "), -1234.5_d);
    EXPECT_EQ(Decimal::parse(u".5"), 0.5_d);
    for (const QString wrong : {"", "-", "1,2.3", "12a", "1-", "1234567890123456789012345678901234567890"})
        EXPECT_FALSE(Decimal::parse(wrong)) << wrong;

    // What is accepted prints as a text that reads back to the same number.
    EXPECT_FALSE(Decimal::parse(u",1234567890123456789012345678901234567"));
    EXPECT_FALSE(Decimal::parse(u"-0,1234567890123456789012345678901234567"));
    // Each length must either survive the round trip or need more than 37 digits. A whole part
    // without digits counts as one, since it prints as "0". At 38 decimals the last count is -1,
    // for which QString gives an empty text.
    for (int decimals = 0; decimals <= 38; ++decimals)
        for (const int whole : {0, 1, 37 - decimals}) {
            const QString text = QString(whole, u'9') + u',' + QString(decimals, u'7');
            if (whole + decimals == 0)
                continue;
            if (const auto number = Decimal::parse(text))
                EXPECT_EQ(Decimal::parse(number->toString()), number) << text.toStdString();
            else
                EXPECT_GT(std::max(whole, 1) + decimals, 37) << text.toStdString();
        }

    EXPECT_EQ((-123456.5_d).grouped(), "-123 456,50");
    // Rounding comes before grouping, so the carry opens a new group.
    EXPECT_EQ((999.999_d).grouped(), "1 000,00");
    EXPECT_EQ((1234567.5_d).grouped(0), "1 234 568");
    EXPECT_EQ((0.05_d).toString(2, u'.'), "0.05");
    // Groups at the edges of three digits, and beyond what 64 bits hold.
    const Decimal huge = *Decimal::parse(u"-123456789012345678901234,5");
    for (const auto& [number, decimals, text] :
         {std::tuple(Decimal(), 2, "0,00"), std::tuple(Decimal(), 0, "0"), std::tuple(-0.004_d, 2, "0,00"),
          std::tuple(999_d, 0, "999"), std::tuple(-1000_d, 0, "-1 000"), std::tuple(123456_d, 1, "123 456,0"),
          std::tuple(huge, 2, "-123 456 789 012 345 678 901 234,50"),
          std::tuple(huge, -3, "-123 456 789 012 345 678 901 000")})
        EXPECT_EQ(number.grouped(decimals), text) << text;
    EXPECT_EQ(huge.toString(1), "-123456789012345678901234,5");
    EXPECT_EQ(Decimal().toString(40), "0," + QString(40, u'0'));
}

} // namespace obrix

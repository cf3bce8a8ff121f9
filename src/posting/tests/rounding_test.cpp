/*
 * Feeds tables of literal amounts to Decimal's rounding and division, the VAT calculator and the
 * currency conversions, and compares the results with exact decimals. Many cases come in pairs
 * that lie on either side of a boundary or differ in the sign alone, so a failure shows which way
 * a rule has moved. The first test covers plain rounding, the next two VAT computed from a base
 * and VAT taken out of a total, and the last the conversion to and from crowns, where two routes
 * to the same amount must agree.
 */
#include "masterdata/rules/currency.h"
#include "posting/rules/revaluation.h"
#include "posting/rules/vat_split.h"
#include "support/books/company.h"

// Every rounding that money goes through, at its boundaries and on both signs. A changed lift, rounding mode, number of
// decimals or order of a conversion fails a case here.

namespace obrix::posting {
namespace {

TEST(Rounding, GoesHalfAwayFromZeroToCrownsTenthsAndHundredths)
{
    // 12.3499 must give 12.3: a detour through hundredths would make it 12.35 and then 12.4. The
    // values just under a half guard against such a second rounding.
    const struct {
        Decimal number;
        int decimals;
        Decimal rounded;
    } cases[] = {
        {2.5_d, 0, 3},
        {-2.5_d, 0, -3},
        {2.49_d, 0, 2},
        {-2.49_d, 0, -2},
        {0.5_d, 0, 1},
        {-0.5_d, 0, -1},
        {0.4999_d, 0, 0},
        {-0.4999_d, 0, 0},
        {12.35_d, 1, 12.4_d},
        {-12.35_d, 1, -12.4_d},
        {12.3499_d, 1, 12.3_d},
        {-12.3499_d, 1, -12.3_d},
        {0.05_d, 1, 0.1_d},
        {-0.05_d, 1, -0.1_d},
        {0.005_d, 2, 0.01_d},
        {-0.005_d, 2, -0.01_d},
        {0.00499_d, 2, 0},
        {-0.00499_d, 2, 0},
        {1265.555_d, 2, 1265.56_d},
        {-1265.545_d, 2, -1265.55_d},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.number.round(c.decimals), c.rounded) << c.number << " to " << c.decimals;

    // A quotient is rounded once, from its exact value.
    const struct {
        // 0.2499 / 5 is 0.04998, which is 0 to tenths; rounded to hundredths first it would be
        // 0.05 and then 0.1. The sign of the quotient decides the direction, so 5 / -2 gives -3
        // just as -5 / 2 does.
        Decimal dividend, divisor;
        int decimals;
        Decimal quotient;
    } quotients[] = {
        {5, 2, 0, 3},           {-5, 2, 0, -3},        {5, -2, 0, -3},          {1, 8, 2, 0.13_d},
        {-1, 8, 2, -0.13_d},    {1, 3, 2, 0.33_d},     {-2, 3, 2, -0.67_d},     {0.149_d, 1, 1, 0.1_d},
        {2.449_d, 1, 1, 2.4_d}, {0.25_d, 5, 1, 0.1_d}, {-0.25_d, 5, 1, -0.1_d}, {0.2499_d, 5, 1, 0},
    };
    for (const auto& q : quotients)
        EXPECT_EQ(divide(q.dividend, q.divisor, q.decimals), q.quotient) << q.dividend << " / " << q.divisor;
}

TEST(Rounding, VatOfABaseGoesUpToTenthsFromFiveThousandthsOver)
{
    // The reduced rate 10 % and the standard rate 20 %, which give exact thousandths.
    const struct {
        Decimal base;
        VatRate rate;
        bool roundsUp;
        // When rounding up, 10.005 goes to 10.1 while 10.004 falls back to 10. On the negative
        // side the boundary itself stays down: -20.995 gives -21, and -20.994 gives -20.9.
        Decimal vat;
    } cases[] = {
        {100, VatRate::Reduced, true, 10},
        {100.04_d, VatRate::Reduced, true, 10},
        {100.05_d, VatRate::Reduced, true, 10.1_d},
        {100.95_d, VatRate::Reduced, true, 10.1_d},
        {101.05_d, VatRate::Reduced, true, 10.2_d},
        {50.02_d, VatRate::Standard, true, 10},
        {50.03_d, VatRate::Standard, true, 10.1_d},
        // A credit note's VAT rounds towards plus as well: -21.01 becomes -21.00 and -20.96 becomes -20.90.
        {-210.1_d, VatRate::Reduced, true, -21},
        {-209.6_d, VatRate::Reduced, true, -20.9_d},
        {-209.95_d, VatRate::Reduced, true, -21},
        {-209.94_d, VatRate::Reduced, true, -20.9_d},
        {-100.05_d, VatRate::Reduced, true, -10},
        // Without the setting, to hundredths, halves away from zero.
        {100.05_d, VatRate::Reduced, false, 10.01_d},
        {100.04_d, VatRate::Reduced, false, 10},
        {-100.05_d, VatRate::Reduced, false, -10.01_d},
        {0.05_d, VatRate::Reduced, false, 0.01_d},
        {-0.05_d, VatRate::Reduced, false, -0.01_d},
        {50.03_d, VatRate::Standard, false, 10.01_d},
        {-50.03_d, VatRate::Standard, false, -10.01_d},
        {1000, VatRate::None, true, 0},
    };
    for (const auto& c : cases) {
        // vatOf gets the base as its argument, so the calculator's own total is 0 here; 10 and 20
        // are the rates in percent.
        const VatCalculator calculator{0, 10, 20, c.roundsUp};
        EXPECT_EQ(calculator.vatOf(c.base, c.rate), c.vat) << c.base << (c.roundsUp ? " up" : "");
    }
}

TEST(Rounding, VatInATotalGoesUpToTenthsFromFiveThousandthsOver)
{
    // When rounding up, the VAT is settled first and the base is what remains: 110.06 - 10.1 =
    // 99.96. Otherwise the base comes first: 110.05 / 1.1 = 100.04545... gives 100.05, and 10 % of
    // that, 10.005, gives 10.01.
    const struct {
        Decimal total;
        bool roundsUp;
        Decimal base, vat;
    } cases[] = {
        // 110.05 holds VAT of 10.00454..., 110.06 of 10.00545...
        {110.05_d, true, 100.05_d, 10},
        {110.06_d, true, 99.96_d, 10.1_d},
        {-110.05_d, true, -100.05_d, -10},
        {-110.06_d, true, -100.06_d, -10},
        // -111.05 holds -10.09545..., -111.04 holds -10.09454...
        {-111.05_d, true, -100.95_d, -10.1_d},
        {-111.04_d, true, -101.04_d, -10},
        // The base to hundredths, and its VAT from it.
        {110.05_d, false, 100.05_d, 10.01_d},
        {110.04_d, false, 100.04_d, 10},
        {-110.05_d, false, -100.05_d, -10.01_d},
    };
    for (const auto& c : cases) {
        VatSplit split;
        VatCalculator{c.total, 10, 20, c.roundsUp}.putAll(split, VatRate::Reduced);
        EXPECT_EQ(std::pair(split.base1, split.vat1), std::pair(c.base, c.vat)) << c.total << (c.roundsUp ? " up" : "");
    }
}

TEST(Rounding, ConversionMultipliesByTheRateAndDividesByTheUnitsOnce)
{
    test::Company company;
    Books& books = company.books;
    // The tables below rely on these units: a EUR rate is for 1 euro, a HUF rate for 100 forints.
    // A mismatch ends the test here, before it can show up as wrong amounts.
    ASSERT_EQ(std::pair(masterdata::meny_mno(books, "EUR"), masterdata::meny_mno(books, "HUF")), std::pair(1, 100));
    const struct {
        Decimal amount;
        const char* currency;
        // 0.10 at 24.849 is 2.4849 and gives 2.48; by way of thousandths it would be 2.485 and
        // then 2.49. For HUF, 0.25 * 2 / 100 is 0.005, which gives 0.01.
        Decimal rate, crowns;
    } toCrowns[] = {
        {0.10_d, "EUR", 24.85_d, 2.49_d},
        {-0.10_d, "EUR", 24.85_d, -2.49_d},
        {0.10_d, "EUR", 24.849_d, 2.48_d},
        {-0.10_d, "EUR", 24.849_d, -2.48_d},
        {0.25_d, "HUF", 2, 0.01_d},
        {-0.25_d, "HUF", 2, -0.01_d},
        {0.24_d, "HUF", 2, 0},
        {149.50_d, "HUF", 20, 29.90_d},
        {15000, "HUF", 8.437_d, 1265.55_d},
    };
    for (const auto& c : toCrowns) {
        EXPECT_EQ(masterdata::mena_kc(books, c.amount, c.currency, c.rate), c.crowns) << c.amount << " " << c.currency;
        // Revaluing a balance must turn the currency into crowns just as mena_kc does, so both are
        // held to the same amount.
        const Revaluation revaluation{
            .holding = {.currencyBalance = c.amount}, .rate = c.rate, .units = masterdata::meny_mno(books, c.currency)};
        EXPECT_EQ(revaluation.newBalance(), c.crowns) << c.amount << " " << c.currency;
    }

    const struct {
        Decimal crowns;
        const char* currency;
        // The way back multiplies by the units and divides by the rate: 0.01 * 100 / 201 is
        // 0.004975... and gives 0, while a rate of 200 gives exactly 0.005 and so 0.01.
        Decimal rate, amount;
    } fromCrowns[] = {
        {1000, "EUR", 25.5_d, 39.22_d}, {-1000, "EUR", 25.5_d, -39.22_d}, {0.01_d, "HUF", 200, 0.01_d},
        {-0.01_d, "HUF", 200, -0.01_d}, {0.01_d, "HUF", 201, 0},          {1265.55_d, "HUF", 8.437_d, 15000},
        {101.25_d, "EUR", 25, 4.05_d},  {101.37_d, "EUR", 25, 4.05_d},    {101.38_d, "EUR", 25, 4.06_d},
    };
    for (const auto& c : fromCrowns) {
        EXPECT_EQ(masterdata::crownsToCurrency(books, c.crowns, c.currency, c.rate), c.amount) << c.crowns;
        // A '>' before the currency turns mena_kc round, from crowns to the currency.
        EXPECT_EQ(masterdata::mena_kc(books, c.crowns, QString('>') + c.currency, c.rate), c.amount) << c.crowns;
    }
}

} // namespace
} // namespace obrix::posting

/*
 * A table pairs amounts with the exact words that cslovy must return, from zero to trillions, with
 * negative amounts and hundredths among them.
 */
#include "framework/values/amount_in_words.h"
#include "support/core/printers.h"

#include <gtest/gtest.h>

namespace obrix {

// The words depend on the group: 1 is "jedna" by itself but "jeden" before "tisíc", and 2'000
// takes "tisíce" where 12'000 takes "tisíc".
TEST(AmountInWords, DeclinesEachGroup)
{
    // Groups of zeros are left out, as in 1'001'000'000. Hundredths have no leading zero, so .07
    // ends in "7/100", and a whole part of 0 is "nula" only when no hundredths follow.
    const std::pair<Decimal, QString> cases[] = {
        {0, "nula"},
        {0.00_d, "nula"},
        {1, "jedna"},
        {2, "dvě"},
        {21, "dvacetjedna"},
        {112, "jednostodvanáct"},
        {1'000, "jedentisíc"},
        {2'002, "dvatisícedvě"},
        {12'000, "dvanácttisíc"},
        {14'000, "čtrnácttisíc"},
        {22'000, "dvacetdvatisíce"},
        {101'000, "jednostojedentisíc"},
        {1'000'000, "jedenmilion"},
        {4'000'000, "čtyřimiliony"},
        {21'000'000, "dvacetjedenmilion"},
        {112'000'000, "jednostodvanáctmilionů"},
        {1234.50_d, "jedentisícdvěstětřicetčtyři50/100"},
        {10.30_d, "deset30/100"},
        {-5, "mínuspět"},
        {-1250.75_d, "mínusjedentisícdvěstěpadesát75/100"},
        {999999999.99_d, "devětsetdevadesátdevětmilionůdevětsetdevadesátdevěttisícdevětsetdevadesátdevět99/100"},
        {0.05_d, "5/100"},
        {-0.50_d, "mínus50/100"},
        {100, "jednosto"},
        {10.29_d, "deset29/100"},
        {21'000, "dvacetjedentisíc"},
        {112'345, "jednostodvanácttisíctřistačtyřicetpět"},
        {-102'002, "mínusjednostodvatisícedvě"},
        {2314021.07_d, "dvamilionytřistačtrnácttisícdvacetjedna7/100"},
        {11'000'000, "jedenáctmilionů"},
        {1'001'000'000, "jednamiliardajedenmilion"},
        {2'000'000'000, "dvěmiliardy"},
        {3'005'000'000'000, "třibilionypětmiliard"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(cslovy(amount), words) << amount.toString();
}

} // namespace obrix

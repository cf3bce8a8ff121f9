#include "framework/values/amount_in_words.h"
#include "support/core/printers.h"

#include <gtest/gtest.h>

namespace obrix {

TEST(AmountInWords, DeclinesEachGroup)
{
    const std::pair<Decimal, QString> cases[] = {
        {0, "nula"},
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
        EXPECT_EQ(cslovy(amount), words);
}

} // namespace obrix

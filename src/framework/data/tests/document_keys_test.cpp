/*
 * Pins down the text keys that join documents with their journal rows. A key is two characters of
 * type, six of period, two of code and at least six of number. `documentKey` builds it from a
 * record or from its parts, and `DocumentKeys` finds the identifier registered under it.
 */
#include "framework/data/document_keys.h"

#include <gtest/gtest.h>

namespace obrix {
namespace {

TEST(DocumentKeys, ArePaddedToSixteenCharacters)
{
    // With an amount in `caspop` the type is PP, without one PV. The number 7 is filled with zeros
    // to 000007.
    Pokladna receipt{.obdpo = Period(201201), .cvupo = 7, .oznpo = "01", .caspop = 100};
    Pokladna empty{.obdpo = Period(201201), .cvupo = 320, .oznpo = "P1"};
    EXPECT_EQ(documentKey(receipt), "PP20120101000007");
    EXPECT_EQ(documentKey(empty), "PV201201P1000320");

    EXPECT_EQ(documentKey(Platby{.obdpl = Period(201201), .banpl = "KB", .cvupl = 1002, .caspl = 5}),
              "BP201201KB001002");
    EXPECT_EQ(documentKey(Platby{.obdpl = Period(201201), .banpl = "KB", .cvupl = 1002}), "BV201201KB001002");
    EXPECT_EQ(documentKey(Faktury{.obdfa = Period(201201), .sbofa = 17, .drufa = "OF", .smefa = "O"}),
              "FO201201OF000017");
    // A code of one letter is filled with a space, so the number still starts at the eleventh
    // character.
    EXPECT_EQ(documentKey(Faktury{.obdfa = Period(201112), .sbofa = 3, .drufa = "D", .smefa = "D"}),
              "FD201112D 000003");
    EXPECT_EQ(documentKey(Hlaknif{.dtyp = "FO", .ddruh = "OF", .dobdobi = Period(201201), .dintcis = 17}),
              "FO201201OF000017");
}

TEST(DocumentKeys, KeepAllDigitsOfALargeNumber)
{
    // Cut to six digits, row 1000007 would meet row 7.
    const QString large = documentKey("PP", Period(201201), "01", 1000007);
    // Seven digits make the key 17 characters long; sixteen is the least length, not a limit.
    EXPECT_EQ(large, "PP201201011000007");
    EXPECT_NE(large, documentKey("PP", Period(201201), "01", 7));
}

TEST(DocumentKeys, CutLongCodesAndKeepTheSignOfANegativeNumber)
{
    // Type and code are cut to two characters, and the sign counts among the six of the number.
    EXPECT_EQ(documentKey("PPX", Period(201201), "ABC", -5), "PP201201AB-00005");
    // An empty period is a 0 behind five spaces, after the two spaces of the empty type.
    EXPECT_EQ(documentKey("", Period(), "", 0), "       0  000000");
}

TEST(DocumentKeys, GiveTheFirstRegisteredOfEqualKeys)
{
    DocumentKeys keys;
    keys.add("PP20120101000007", "P0000000001");
    // Adding an equal key again does not replace the first identifier.
    keys.add("PP20120101000007", "P0000000002");
    keys.add(Faktury{.id = "O0000000003", .obdfa = Period(201201), .sbofa = 17, .drufa = "OF", .smefa = "O"});

    EXPECT_EQ(keys.find("PP20120101000007"), "P0000000001");
    // The journal row carries the type, code, period and number apart, yet gives the same key as
    // the invoice added above.
    EXPECT_EQ(keys.find(Hlaknif{.dtyp = "FO", .ddruh = "OF", .dobdobi = Period(201201), .dintcis = 17}), "O0000000003");
    EXPECT_EQ(keys.find("PV20120101000007"), std::nullopt);
}

} // namespace
} // namespace obrix

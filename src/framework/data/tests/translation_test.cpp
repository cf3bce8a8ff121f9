/*
 * Checks how a Czech text is chosen in Czech, German or English and how texts without a
 * translation are collected. The tests set the language and the report flag directly on the
 * station and call tx.
 */
#include "framework/data/translation.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix {
namespace {

class Translation : public testing::Test, public test::Company {};

TEST_F(Translation, FollowsTheLanguageAndKeepsTheColon)
{
    // A single closing colon is set aside for the look-up and put back, so the blank before it
    // disappears in " OBDOBÍ : ". Of two colons only one is set aside, and the rest is not found.
    // A German text that is missing gives way to English only during an English report.
    const struct {
        int language;
        bool englishReport;
        const char *czech, *expected;
    } cases[] = {
        {0, false, " Období: ", " Období: "},
        {0, true, "Období", "Period"},
        {2, false, " OBDOBÍ : ", "Period:"},
        {2, false, "Období::", "Období::"},
        {2, false, "Tisk výkazu CASH FLOW", "Print Cash Flow"},
        {2, false, "Období#Doklad", "Období#Doklad"},
        {2, false, ":", ":"},
        {1, false, "Období", "Zeitraum"},
        {1, false, "Moment prosím", "Moment prosím"},
        {1, true, "Moment prosím", "Moment please"},
        {1, false, "", ""},
        // What the table does not hold stays Czech, however near a text it holds.
        {2, false, "zpět", "zpět"},
        {2, false, "Ukončení programu OBRIX-2012w", "Ukončení programu OBRIX-2012w"},
        {1, false, "Anglicky", "Anglicky"},
        {0, true, "AKTIVA", "AKTIVA"},
    };
    for (const auto& each : cases) {
        station.txjazyk = each.language;
        station.sest_en = each.englishReport;
        EXPECT_EQ(tx(station, each.czech), each.expected) << each.czech;
    }
}

TEST_F(Translation, NotesEachMissingTextOnce)
{
    station.store.create(station.startFolder, "PREKLAD", {{"TEXT", FieldType::Text, 60}});
    // The language is still Czech here, so this text is not looked up and must not be noted.
    tx(station, "Jen česky");
    station.txjazyk = 2;
    for (const char* text : {"Neznámé:", "Období", "Neznámé", "NEZNÁMÉ"})
        tx(station, text);

    const Dataset noted = zq.use("PREKLAD").dataset();
    // Of the four texts Období has a translation, and Neznámé with and without a colon counts as
    // one. NEZNÁMÉ is noted separately, because the collection distinguishes letter case.
    ASSERT_EQ(noted.size(), 2);
    EXPECT_EQ(noted.at(0, 0).toString(), "Neznámé");
    EXPECT_EQ(noted.at(1, 0).toString(), "NEZNÁMÉ");
}

} // namespace
} // namespace obrix

/*
 * Runs the revaluation of cash desks kept in a foreign currency, through its form and by direct
 * calls, on a desk whose figures the fixture sets before each test. A new rate gives the desk a
 * new CZK balance; the difference becomes one cash document with a pair of journal lines, while
 * the foreign amount stays as it was. The form tests take one desk at a time from the date and
 * rate to the counter account, then save or skip it. The direct tests call propose first, as it
 * prepares what revaluationFault judges and revalue writes. The fixture's destructor ends each
 * test with a search of the books for faults.
 */
#include "cash/commands.h"
#include "cash/rules/revaluation.h"
#include "framework/ui/form_window.h"
#include "posting/rules/currency_units.h"
#include "posting/tests/form_fixture.h"
#include "support/core/printers.h"

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;

/// Desk E1 holds 1 000 EUR, worth 25 000 CZK.
struct CashRevaluation : posting::PostingForms {
    CashRevaluation()
    {
        books.pokl.where(Pokl::Drupo == "E1").edit([](Pokl& euros) {
            euros.nazpo = "Eura";
            euros.cispop = 8;
            // 25 000 over 1 000 makes 25 the rate of no difference: 26 gives a gain of 1 000 and
            // 24 a loss of 1 000.
            euros.zustpo = 25000;
            euros.zustmpo = 1000;
        });
        setRate("EUR", 25.123456_d);
    }
    ~CashRevaluation() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    void setRate(const QString& currency, const Decimal& rate)
    {
        books.meny.where(Meny::Mena == currency).edit([&](Meny& row) { row.kurs = rate; });
    }
    test::User& start() { return user.run(addCommands, "pkursyp").yes("přepočítat kursové rozdíly v pokladnách"); }
    Pokl desk(const QString& code) { return books.pokl.find(Pokl::Drupo == code).value(); }
};

TEST_F(CashRevaluation, PostsAGainAtTheWholeRateOfTheList)
{
    start().press(Qt::Key_Return, 3);
    EXPECT_TRUE(user.isAt("DAL"));
    user.enter("66300")
        .click("uložit")
        .ok("Celkem bylo přepočítáno 1 z celkového počtu 1 valutových pokladen")
        .finish();

    // 1 000 × 25.123456 = 25 123.456, rounded to 25 123.46, which is 123.46 above the old 25 000.
    // A rate cut to 25.123 beforehand would give 123.00.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21110 MD 123,46", "2012/03 66300 DAL 123,46"));
    const Pokladna row = books.pokladna.row();
    // The document keeps the rate to three decimals, so the new balance cannot be worked out again
    // from kurspo. It moves CZK only, hence the 0 in caspopm.
    EXPECT_EQ(std::tuple(row.cvupo, row.caspoz, row.caspop, row.caspopm, row.kurspo, row.nazpo, row.drfpo, row.zrupo),
              std::tuple(8, 25000, 123.46_d, 0, 25.123_d, "Zůčtování kurs.rozd.", "UC", true));
    EXPECT_EQ(desk("E1").zustpo, 25123.46_d);
    EXPECT_EQ(desk("E1").zustmpo, 1000);
}

TEST_F(CashRevaluation, ALossTakesTheOtherSideAndTheOtherSeries)
{
    // The account is typed while the list's rate still gives a gain, so under DAL. The lower rate
    // then turns the sides, and the account has to move to MD with them.
    start().fill("DAL", "56300").fill("Kurs", "24");
    EXPECT_EQ(user.value("pohyb"), "-1 000,00");
    EXPECT_EQ(user.value("Řádek číslo"), "1");
    user.shot("loss").click("uložit").ok("přepočítáno 1").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21110 DAL 1000,00", "2012/03 56300 MD 1000,00"));
    EXPECT_EQ(desk("E1").cispov, 2);
}

TEST_F(CashRevaluation, OnlyTheTypedSideOffersAnAccountPicker)
{
    start();
    // A gain, a loss and no difference: the desk's own account, and with no difference the other too, is only shown.
    const struct {
        const char* rate;
        const char* typed;
        const char* shown;
    } cases[] = {{"26", "DAL", "MD"}, {"24", "MD", "DAL"}, {"25", "", "MD"}, {"24", "MD", "DAL"}};
    // One form goes through the rates in turn, so each case also shows that the sides of the one
    // before were undone. The loss comes again after 25, at which neither side could be typed.
    for (const auto& each : cases) {
        user.fill("Kurs", each.rate);
        EXPECT_THAT(user.form().unreachable(), testing::IsEmpty()) << each.rate;
        EXPECT_EQ(user.doubleClick(each.shown).title(), "VALUTOVÁ POKLADNA - Přepočet kursů") << each.rate;
        if (*each.typed) {
            EXPECT_EQ(user.click(each.typed).press(Qt::Key_F4).title(), "Analytické účty") << each.rate;
            // The picker has to be closed here, or the next rate would be typed while it is still
            // open.
            user.press(Qt::Key_Escape);
        }
    }
    user.press(Qt::Key_Escape).yes("Přeskočti").ok("přepočítáno 0").finish();
}

TEST_F(CashRevaluation, RefusesWrongEntriesAndLeavesASkippedDeskAlone)
{
    const Pokl before = desk("E1");
    start().enter("15042012").ok("Datum neleží v aktuálním období !").enter("31032012");
    // A refused value leaves the cursor in its field, so the next one is typed without any move.
    user.fill("Kurs", "0").ok("Kurs nesmí být nula").enter("-26").ok("Kurs nesmí být záporný !");
    user.enter("26").enter("99999");
    EXPECT_TRUE(user.isAt("DAL"));
    user.enter("66300");

    test::Workstation other(*this);
    // Held until the test ends, so the save below meets the locks of another station and has to
    // leave the desk as it was.
    const posting::PostingLocks theirs = posting::zamkni_hkf(other.books, "B");
    user.click("uložit").ok("má zamčený uživatel").ok("Přepočet nebyl proveden.");
    // Declining the question keeps the form on this desk; ending the run then asks it again.
    user.press(Qt::Key_Escape).no("Přeskočti přepočet pokladny ?").click("konec").yes("Přeskočti");
    user.ok("přepočítáno 0 z celkového počtu 1").finish();
    EXPECT_EQ(desk("E1"), before);
}

/// A unit count below zero, left in an old currency list, would turn the sign of the desk's new balance.
TEST_F(CashRevaluation, RefusesACountOfTheCurrencyListBelowZero)
{
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = -1; });
    posting::Revaluation revaluation;
    EXPECT_EQ(test::refusalOf(
                  [&] { revaluation.propose(books, posting::currencyHoldings(books, posting::Book::Cash).at(0)); }),
              "Množství měny EUR v číselníku měn je záporné !");
}

/// What the form refuses, revaluing refuses alike when it is called alone, and writes nothing.
TEST_F(CashRevaluation, TheStoreRefusesWhatTheFormRefuses)
{
    posting::Revaluation revaluation;
    revaluation.date = QDate(2012, 3, 31);
    revaluation.propose(books, posting::currencyHoldings(books, posting::Book::Cash).at(0));
    // With 26 and 66300 the entry is valid, so each case below is refused for the one field that
    // it spoils.
    revaluation.rate = 26;
    revaluation.counterAccount = 66300;
    const Pokl before = desk("E1");
    const std::pair<std::function<void(posting::Revaluation&)>, QString> cases[] = {
        {[](posting::Revaluation& r) { r.date = QDate(2012, 4, 15); }, "Datum neleží v aktuálním období !"},
        {[](posting::Revaluation& r) { r.rate = 0; }, ""},
        {[](posting::Revaluation& r) { r.rate = -26; }, "Kurs nesmí být záporný !"},
        {[](posting::Revaluation& r) { r.counterAccount = 99999; }, "Chybné zadání účtů"},
        {[](posting::Revaluation& r) { r.counterAccount = 0; }, "Chybné zadání účtů"},
    };
    for (const auto& [spoil, refusal] : cases) {
        posting::Revaluation spoilt = revaluation;
        spoil(spoilt);
        // An entry without a fault reads as "(passes)", which no case expects, so a check that
        // lets one through fails with a clear text.
        EXPECT_EQ(posting::revaluationFault(books, spoilt).value_or(Refusal("(passes)")).text(), refusal);
        EXPECT_EQ(test::refusalOf([&] { posting::revalue(books, spoilt, writeDifference); }), refusal);
    }
    // The new balance was worked out under the units that the list quoted then; another station has changed them.
    test::Workstation second(*this);
    // Quoted per 100 units, the same rate of 26 would make the desk worth 260 and not the proposed
    // 26 000.
    second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    EXPECT_EQ(test::refusalOf([&] { posting::revalue(books, revaluation, writeDifference); }),
              posting::currencyUnitsChanged);
    EXPECT_EQ(desk("E1"), before);
    // Counts are never negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(books.pokladna.count() + books.hlaknif.count(), 0);
}

TEST_F(CashRevaluation, CarriesTheTextOnAndEndsAtAnUnknownCurrency)
{
    books.pokl.append(
        {.drupo = "H1", .uctpo = 21110, .zustpo = 800, .cizmpo = true, .menapo = "HUF", .zustmpo = 10000});
    books.pokl.append({.drupo = "X1", .cizmpo = true, .menapo = "XXX"});
    // HUF is quoted per 100 units here: 10 000 × 8.5 / 100 = 850, a gain of 50 on the 800 held.
    setRate("HUF", 8.5_d);
    // E1 is skipped, yet the text typed on it goes over to H1. The counter account does not, so
    // the first save of H1 is refused.
    start().fill("Popis", "Březen").click("konec").yes("Přeskočti");
    user.click("uložit");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Chybné zadání účtů"));
    // X1 ends the run with its refusal in place of the summary, and H1, saved before it, keeps its
    // new balance.
    user.fill("DAL", "66300").click("uložit").ok("Měna s označením XXX není v číselníku cizích měn !").finish();
    EXPECT_EQ(books.pokladna.row().nazpo, "Březen");
    EXPECT_EQ(desk("H1").zustpo, 850);
}

} // namespace
} // namespace obrix::cash

/*
 * Plays the cash closing command through scripted answers, then reads back the journal, the desks'
 * periods and the company's row. start() issues the command, and the calls chained to it, or made
 * later on user and grid, answer its prompts in order. Splitting that chain lets a test change the
 * books between opening the dialog and confirming it. By default the tests answer a yes/no
 * question; after keepPeriodsPerDesk() they tick desks in a grid instead.
 */
#include "cash/commands.h"
#include "posting/tests/form_fixture.h"

namespace obrix::cash {
namespace {

using test::addCashDocument;
using test::journalOf;
using testing::ElementsAre;

constexpr Period march(201203), april(201204), may(201205);

struct CashClosing : posting::PostingForms {
    // Runs after the test body while the base fixture still exists, so tests that expect a refusal
    // must leave the books without faults too.
    ~CashClosing() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    test::User& start() { return user.run(addCommands, "uzaverp"); }
    Pokl desk(const QString& code) { return books.pokl.find(Pokl::Drupo == code).value(); }
    // Call it before start(). It puts all desks level at March, so a later difference in obdjp
    // comes from the test's own steps.
    void keepPeriodsPerDesk()
    {
        configure([](Dod& company) { company.dobdjp = company.dpokl_por = true; });
        books.pokl.all().edit([](Pokl& each) { each.obdjp = march; });
    }
};

TEST_F(CashClosing, MovesEachRemainderOnceAndInItsOwnPeriod)
{
    // February lies before the open March, so closing March has to take this document too, yet
    // post it under 2012/02.
    addCashDocument(books, 1000, {.obdpo = Period(201202)});
    addCashDocument(books, -500);
    addCashDocument(books, 70, {.obdpo = may});
    // E1 is already past March, so closing all desks must not pull it back to April.
    books.pokl.edit(desk("E1"), [](Pokl& ahead) { ahead.obdjp = may; });
    start().no("Uzavřít všechny pokladny za období 2012/03 ?").ok("Uzávěrka pokladen nebyla provedena.").finish();

    start().yes("2012/03").ok("Uzávěrka proběhla.").finish();
    EXPECT_EQ(desk("P1").obdjp, april);
    EXPECT_EQ(desk("E1").obdjp, may);
    // Closing April adds no lines: the earlier remainders have been moved already and the 70
    // belongs to May. The 1000 stands as a debit on 21100, the -500 as a credit of 500.
    start().yes("2012/04").ok("Uzávěrka proběhla.").finish();
    EXPECT_THAT(journalOf(books, Hlaknif::Zamk), ElementsAre("2012/02 21100 MD 1000,00", "2012/02 39510 DAL 1000,00",
                                                             "2012/03 21100 DAL 500,00", "2012/03 39520 MD 500,00"));
    EXPECT_THAT(journalOf(books, !Hlaknif::Zamk), ElementsAre());
    EXPECT_EQ(books.dod.row().dobdp, may);
    EXPECT_EQ(books.dod.row().dobdzp, april);
}

TEST_F(CashClosing, ChangesNothingWhenAnotherStationIsInTheWay)
{
    addCashDocument(books, 10);
    Pokladna second = addCashDocument(books, 20);
    test::Workstation other(*this);
    Pokl held = desk("P1");
    // The unnamed parameter keeps the result of lock() alive until the call returns, so it spans
    // the whole dialog.
    const auto expectRefusal = [&](const auto&, const QString& reason) {
        start().yes("Uzavřít").ok(reason).ok("Uzávěrka nebyla provedena.").finish();
        EXPECT_THAT(journalOf(books), ElementsAre());
        EXPECT_EQ(books.dod.row().dobdp, march);
    };
    expectRefusal(other.books.pokl.lock(held), "POKL");
    expectRefusal(other.books.pokladna.lock(second), "POKLADNA");

    start();
    // The question for March is already open here, so the change has to be noticed on
    // confirmation.
    other.configure([](Dod& company) { company.dobdp = april; });
    user.yes("2012/03").ok("mezitím uzavřel").ok("Uzávěrka nebyla provedena.").finish();
}

TEST_F(CashClosing, RefusesADeskWithoutItsAccountOfUnidentifiedPayments)
{
    addCashDocument(books, 100);
    addCashDocument(books, -40, {.oznpo = "E1"});
    books.pokl.edit(desk("E1"), [](Pokl& lacking) { lacking.stapov = 0; });
    start()
        .yes("2012/03")
        .ok("U pokladny E1 chybí účet neidentifikovaných plateb výdajů.")
        .ok("Uzávěrka nebyla provedena.")
        .finish();
    // P1's document of 100 lacks nothing, yet it stays unposted too: one desk without its account
    // stops the whole closing.
    EXPECT_THAT(journalOf(books), ElementsAre());
    EXPECT_FALSE(books.pokladna.where(Pokladna::Stapo).exists());
    EXPECT_EQ(books.dod.row().dobdp, march);
}

TEST_F(CashClosing, ClosesTheDesksTickedAndStandsAtTheLowest)
{
    keepPeriodsPerDesk();
    addCashDocument(books, 100);
    addCashDocument(books, 900, {.hlav = true, .oznpo = "E1", .typpo = "R"});
    start();
    // Row 0 is E1, whose summary document blocks the closing; row 1 is P1.
    grid.click(0, {"Uzavřít", 1}).click("Uzavřít pro účtování").ok("Nejprve rozepište souhrnné doklady.").finish();

    start();
    grid.click(1, {"Uzavřít", 1}).click("Uzavřít pro účtování").ok("Uzávěrka proběhla.").finish();
    EXPECT_THAT(journalOf(books, Hlaknif::Zamk), ElementsAre("2012/03 21100 MD 100,00", "2012/03 39510 DAL 100,00"));
    EXPECT_EQ(desk("P1").obdjp, april);
    EXPECT_EQ(desk("P1").obdjp_por, april);
    // The company stands at the lowest desk: P1 is at April but E1 still at March, which gives
    // March.
    EXPECT_EQ(books.dod.row().dobdp, march);
    EXPECT_EQ(books.dod.row().dobdzp, march);

    books.pokladna.where(Pokladna::Hlav).remove();
    books.pokl.remove(desk("E1"));
    // No desk is ticked, yet the company catches up, because P1 at April is now the lowest.
    start().click("Uzavřít pro účtování").ok("Uzávěrka proběhla.").finish();
    EXPECT_EQ(books.dod.row().dobdp, april);
    EXPECT_EQ(books.dod.row().dobdp_por, april);
}

TEST_F(CashClosing, KeepsThePeriodOfADeskMovedOnMeanwhile)
{
    keepPeriodsPerDesk();
    start();
    grid.click(0, {"Uzavřít", 1});
    grid.click(1, {"Uzavřít", 1});
    // Meanwhile another station has set the first desk's period on its card.
    books.pokl.edit(desk("E1"), [](Pokl& moved) { moved.obdjp = moved.obdjp_por = Period(201206); });
    user.click("Uzavřít pro účtování").ok("Uzávěrka proběhla.").finish();
    EXPECT_EQ(desk("E1").obdjp, Period(201206));
    EXPECT_EQ(desk("P1").obdjp, april);
    // The lowest of June and April is April.
    EXPECT_EQ(books.dod.row().dobdp, april);
}

TEST_F(CashClosing, KeepsThePeriodWithoutAnyDesk)
{
    keepPeriodsPerDesk();
    books.pokl.all().remove();
    start().click("Uzavřít pro účtování").ok("Uzávěrka proběhla.").finish();
    // With no desks there is no lowest period to take, so March stays.
    EXPECT_EQ(books.dod.row().dobdp, march);
}

TEST_F(CashClosing, ForEntryMovesOnlyTheEntryPeriod)
{
    keepPeriodsPerDesk();
    addCashDocument(books, 100);
    start();
    grid.click(0, "Uzavřít");
    grid.click(1, "Uzavřít");
    books.pokl.remove(desk("E1"));
    // The desk that vanished after being ticked is reported and skipped, while P1 is still closed.
    user.click("Uzavřít pro pořizování").ok("Neznámá pokladna E1.").ok("pro pořízení pokladen.").finish();
    EXPECT_EQ(desk("P1").obdjp_por, april);
    EXPECT_EQ(desk("P1").obdjp, march);
    EXPECT_THAT(journalOf(books), ElementsAre());
}

TEST_F(CashClosing, ForEntryKeepsAnEntryPeriodMovedOnMeanwhile)
{
    keepPeriodsPerDesk();
    start();
    grid.click(0, "Uzavřít");
    grid.click(1, "Uzavřít");
    // Meanwhile another station has closed the first desk for entry, and set the second's entry period on its card.
    books.pokl.edit(desk("E1"), [](Pokl& moved) { moved.obdjp_por = april; });
    books.pokl.edit(desk("P1"), [](Pokl& moved) { moved.obdjp_por = Period(201206); });
    user.click("Uzavřít pro pořizování").ok("pro pořízení pokladen.").finish();
    // E1 had already reached the target April and must not be advanced again to May.
    EXPECT_EQ(desk("E1").obdjp_por, april);
    EXPECT_EQ(desk("P1").obdjp_por, Period(201206));
}

TEST_F(CashClosing, LeavesALaterLockedPeriodAsItIs)
{
    // Unlocking the journal from June has made May the locked period while March is still open.
    configure([](Dod& company) { company.dobdzp = may; });
    start().yes("2012/03").ok("Uzávěrka proběhla.").finish();
    // Closing March must not lower the locked period from May to March.
    EXPECT_EQ(books.dod.row().dobdzp, may);
    EXPECT_EQ(books.dod.row().dobdp, april);
}

} // namespace
} // namespace obrix::cash

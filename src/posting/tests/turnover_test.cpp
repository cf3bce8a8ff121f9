/*
 * Checks ledger turnovers read from two books, kniha and hlaknif, under the conditions of a
 * LedgerSelection. Two readings are set against each other: hk_obraty returns sums and
 * forEachLedgerItem hands over single lines, and both must come to the same balances. The tests
 * add lines to a posted sample year, narrow the selection and compare. Others look at a reading
 * while a second station writes, at the fields copied into an item and at the query plans.
 */
#include "posting/rules/turnover.h"

#include "support/books/sample_year.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

#include <future>

namespace obrix::posting {
namespace {

using testing::ElementsAre;

// The constructor posts the sample year, so each test starts from those lines and its expected
// balances include them.
class Turnovers : public testing::Test, public test::Company {
public:
    Turnovers() { test::postSampleYear(*this); }

    /// The balances of the accounts; the single lines must give the same as the sums.
    QStringList balances(const LedgerSelection& selection)
    {
        // Ordered maps give the accounts in ascending order, which the ElementsAre lists rely on.
        // An account whose lines cancel out stays with 0, so a line lost by one reading shows even
        // when its balance is nil.
        std::map<int, Decimal> summed, listed;
        for (const Turnover& line : hk_obraty(books, selection))
            summed[line.ucet] += line.md - line.dal;
        // Amounts in md count as plus and those in dal as minus, so an account with more on dal
        // comes out negative, as 60200 does below.
        forEachLedgerItem(books, selection, [&](const LedgerItem& item) { listed[item.ucet] += item.md - item.dal; });
        EXPECT_EQ(summed, listed);
        QStringList texts;
        for (const auto& [account, balance] : summed)
            texts << QString("%1 %2").arg(account).arg(balance.toString(0));
        return texts;
    }
};

TEST(TurnoverConditions, CentreCodesAndJobPatterns)
{
    // A code ending in 99 stands for its whole hundred, so 199 gives 100 to 199, while 100 means
    // just itself. The exception is 999, which means all centres and not 900 to 999.
    EXPECT_EQ(centreRange(99), (NumberRange{0, 99}));
    EXPECT_EQ(centreRange(199), (NumberRange{100, 199}));
    EXPECT_EQ(centreRange(100), (NumberRange{100, 100}));
    EXPECT_EQ(centreRange(999), allCentres);

    // An empty pattern passes only an empty job, while a star also passes nothing at all, as the
    // last one in A*C* does for ABBC. A question mark takes one character, case matters, and
    // square brackets are plain characters.
    const std::tuple<QString, QString, bool> cases[] = {
        {"*", "", true},      {"", "", true},      {"", "A", false},     {"AB?", "ABC", true},  {"AB?", "ABCD", false},
        {"*1", " A11", true}, {"a*", "AB", false}, {"[A]", "[A]", true}, {"A*C*", "ABBC", true}};
    for (const auto& [pattern, job, passes] : cases)
        EXPECT_EQ(matchesJob(pattern, job), passes) << pattern << " " << job;
}

TEST_F(Turnovers, EachConditionNarrowsBothBooks)
{
    // Each call starts from a fresh selection, so the conditions of one case do not carry over to
    // the next.
    const auto narrowed = [&](const std::function<void(LedgerSelection&)>& narrow) {
        LedgerSelection selection = yearUpTo(station, Period(201203));
        narrow(selection);
        return balances(selection);
    };
    EXPECT_THAT(narrowed([](auto& s) { s.centres = centreRange(199); }),
                ElementsAre("51800 10400", "55100 2500", "60200 -30000"));
    EXPECT_THAT(narrowed([](auto& s) { s.job = "??001"; }), ElementsAre("60200 -42400"));
    // An empty job is a condition of its own and picks lines without a job; it applies together
    // with the account range.
    EXPECT_THAT(narrowed([](auto& s) { s.job = "", s.accounts = {50000, 69999}; }), ElementsAre("55100 2500"));
    // A range whose start lies above its end selects nothing and raises no error.
    EXPECT_THAT(narrowed([](auto& s) { s.accounts = {60200, 51800}; }), ElementsAre());
    EXPECT_THAT(narrowed([](auto& s) { s.opening.reset(), s.to = Period(201201); }),
                ElementsAre("31100 36000", "34300 -6000", "60200 -30000"));
}

TEST_F(Turnovers, OpeningClosingAndOldPeriods)
{
    // Each amount is a different power of ten, so the balance tells which lines were counted. The
    // first result, 11, is 1 from the journal's opening period 201200 plus 10 from the closing
    // document 99999.
    books.hlaknif.append({.obdobi = Period(201200), .ucet = 21100, .md = 1});
    books.kniha.append({.doklad = 99999, .obdobi = Period(201212), .ucet = 21100, .md = 10});
    // Period 201213 lies beyond the end of the selection, so its 100 appears in no result.
    books.kniha.append({.doklad = 99999, .obdobi = Period(201213), .ucet = 21100, .md = 100});
    books.kniha.append({.obdobi = Period(1205), .ucet = 21100, .md = 1000});
    // A removed line must stay out of both readings, so 10000 appears in no result.
    books.kniha.remove(books.kniha.append({.obdobi = Period(201205), .ucet = 21100, .md = 10000}));
    LedgerSelection selection = yearUpTo(station, Period(201212));
    selection.accounts = {21100, 21100};
    EXPECT_THAT(balances(selection), ElementsAre("21100 11"));
    selection.journalOpening = false;
    EXPECT_THAT(balances(selection), ElementsAre("21100 10"));
    selection.closingDocument = false;
    EXPECT_THAT(balances(selection), ElementsAre());
    // The period written as 1205 counts only with this switch. The opening and closing lines are
    // still off, so its 1000 is what remains.
    selection.legacyPeriods = true;
    EXPECT_EQ(hk_obraty(books, selection).at(0).md, 1000);
}

TEST_F(Turnovers, AccountRangesReadSideBySideLoseNothingAndCountNothingTwice)
{
    // Lines on every account of the chart, on the account below it and beyond the chart: the ranges are cut at the
    // accounts of the chart.
    std::set<int> accounts{1, 99999};
    for (const Anucty& account : books.anucty.rows())
        accounts.insert({account.aucet - 1, account.aucet});
    int centre = 0;
    for (const int account : accounts) {
        // The amount equals the account number, so a lost or doubled line shifts the balance by a
        // telling amount. Centres run 1, 2, 0 here and 1, 0 in the journal: the second account
        // gets centre 2 here and centre 0 there.
        books.kniha.append({.obdobi = Period(201202), .ucet = account, .str = ++centre % 3, .md = account});
        books.hlaknif.append({.obdobi = Period(201203), .ucet = account, .str = centre % 2, .dal = 1});
    }
    LedgerSelection selection = yearUpTo(station, Period(201203));
    std::map<std::pair<int, int>, Decimal> summed, listed;
    std::set<std::tuple<int, Period, bool, int>> keys;
    for (const Turnover& line : hk_obraty(books, selection, Split::ByCentre)) {
        summed[{line.ucet, line.str}] += line.md - line.dal;
        // A key met twice would mean that two ranges both returned the same group, which the sums
        // alone could hide.
        EXPECT_TRUE(keys.insert({line.ucet, line.obdobi, line.zust, line.str}).second) << line.ucet;
    }
    forEachLedgerItem(books, selection, [&](const LedgerItem& item) {
        listed[{item.ucet, item.str}] += item.md - item.dal;
    });
    EXPECT_EQ(summed, listed);
    // Many accounts have lines at two centres, so a split by centre must give more groups than
    // there are accounts.
    EXPECT_GT(summed.size(), accounts.size());

    // Another station stores while this one reads: all the ranges miss its line, and the next reading has it.
    const QStringList before = balances(selection);
    test::Workstation second(*this);
    second.books.open(second.books.kniha);
    // Declared outside the reading because the destructor of a future from std::async waits for
    // its task. Inside, it would hold the reading open until the append ended, and an append
    // waiting for that reading would never end.
    std::future<void> late;
    books.station.store.reading(books.folder, [&] {
        late = std::async(std::launch::async, [&] {
            // The two lines lie near opposite ends of the accounts, so ranges read at different
            // moments would show one without the other.
            second.books.kniha.append({.obdobi = Period(201203), .ucet = *accounts.rbegin() - 1, .md = 7});
            second.books.kniha.append({.obdobi = Period(201203), .ucet = 2, .dal = 7});
        });
        // Gives the other thread time to store during the reading. If it is slower, the check
        // below still passes but proves less.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(balances(selection), before);
    });
    // Waits until both lines are stored and rethrows an exception from the thread.
    late.get();
    EXPECT_NE(balances(selection), before);
}

TEST_F(Turnovers, EachLineGivesItsItemEveryFieldItTakes)
{
    const QDate day(2012, 2, 14);
    books.kniha.append({.zust = true,
                        .ddruh = "ID",
                        .did = "I0000000042",
                        .doklad = 42,
                        .dat = day,
                        .obdobi = Period(201202),
                        .ucet = 99001,
                        .str = 101,
                        .zak = "Z1",
                        .md = Decimal::fromScaled(1250, 2),
                        .pozn = "Úhrada žluťoučká",
                        .sparzn = "7",
                        .sparid = true});
    const Hlaknif cash{.dat = day,
                       .obdobi = Period(201203),
                       .ucet = 99001,
                       .str = 102,
                       .zak = "Z2",
                       .dal = Decimal::fromScaled(325, 2),
                       .pozn = "Pokladna",
                       .dtyp = "PV",
                       .ddruh = "P1",
                       .dintcis = 17,
                       .dpor = 2,
                       .did = "P0000000017",
                       .styp = "FD",
                       .sdruh = "D1",
                       .sintcis = 5,
                       .sid = "F0000000005",
                       .sparzn = "8",
                       .sparid = true};
    const RecordNumber cashAt = books.hlaknif.append(cash).recno;
    Hlaknif saldo = cash;
    // The copy differs only in dtyp, so whatever differs between the two journal items below comes
    // from UC.
    saldo.dtyp = "UC";
    const RecordNumber saldoAt = books.hlaknif.append(saldo).recno;
    LedgerSelection selection = yearUpTo(station, Period(201203));
    selection.accounts = {99001, 99001};
    std::vector<LedgerItem> items;
    forEachLedgerItem(books, selection, [&](const LedgerItem& item) { items.push_back(item); });
    // Stops the test here, since the items are read by index below: the kniha line first, then the
    // journal lines in the order of storing.
    ASSERT_EQ(items.size(), 3U);

    const LedgerItem& ledger = items[0];
    EXPECT_EQ(std::tuple(ledger.obdobi, ledger.ucet, ledger.str, ledger.zak, ledger.md, ledger.pozn, ledger.dat_uct),
              std::tuple(Period(201202), 99001, 101, QString("Z1"), Decimal::fromScaled(1250, 2),
                         QString("Úhrada žluťoučká"), day));
    // The record sets ddruh and doklad only; the item repeats them as dtyp and dintcis. Its neexp
    // is 1, while a journal item has 0.
    EXPECT_EQ(std::tuple(ledger.zust, ledger.dtyp, ledger.ddruh, ledger.doklad, ledger.dintcis, ledger.did,
                         ledger.neexp, ledger.sparzn, ledger.sparid),
              std::tuple(true, QString("ID"), QString("ID"), 42, 42, QString("I0000000042"), 1, QString("7"), true));
    const LedgerItem& journal = items[1];
    EXPECT_EQ(
        std::tuple(journal.obdobi, journal.str, journal.zak, journal.dal, journal.pozn, journal.dat_uct, journal.recn),
        std::tuple(Period(201203), 102, QString("Z2"), Decimal::fromScaled(325, 2), QString("Pokladna"), day, cashAt));
    EXPECT_EQ(std::tuple(journal.dtyp, journal.ddruh, journal.dintcis, journal.dpor, journal.did, journal.styp,
                         journal.sid, journal.sparzn, journal.sparid, journal.neexp),
              std::tuple(QString("PV"), QString("P1"), 17, 2, QString("P0000000017"), QString("FD"),
                         QString("F0000000005"), QString("8"), true, 0));
    // A saldo line names the invoice that it settles as its document.
    EXPECT_EQ(std::tuple(items[2].dtyp, items[2].ddruh, items[2].dintcis, items[2].did, items[2].recn),
              std::tuple(QString("FD"), QString("D1"), 5, QString("F0000000005"), saldoAt));
}

TEST_F(Turnovers, SumsReadOnlyTheirIndexAndSortNothing)
{
    LedgerSelection selection = yearUpTo(station, Period(201203));
    QStringList plans = turnoverPlans(books, selection, Split::None);
    // The second selection filters by centre, leaves out the closing document and splits
    // differently, so the index must cover those columns as well.
    selection.centres = centreRange(199);
    selection.closingDocument = false;
    plans += turnoverPlans(books, selection, Split::ByPairingMark);
    for (const QString& plan : plans)
        EXPECT_TRUE(plan.contains("COVERING INDEX") && !plan.contains("TEMP B-TREE")) << plan;
}

} // namespace
} // namespace obrix::posting

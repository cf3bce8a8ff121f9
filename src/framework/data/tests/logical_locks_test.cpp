/*
 * Checks the locks that `z_flock` keeps as rows of `zq_lock`, seen by several workstations over
 * the same data. The fixture itself is station A, `b` is station B, and the tests move a fixed
 * clock by hand. A holder that runs loses its lock once another station has seen it unchanged for
 * more than 300 seconds; for one that no longer runs, the time in the row is enough. The later
 * tests cover transactions, rollback and a folder without the lock table.
 */
#include "framework/data/logs.h"
#include "support/books/company.h"

#include <csignal>
#include <deque>
#include <future>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace obrix {
namespace {

// The text by which `refusalOf` reports that nothing was refused; it must stay the same as the
// helper's.
const QString granted = "(not refused)";

struct LogicalLocksTest : testing::Test, test::Company {
    test::Workstation b{*this};

    // Sets the time within the hour from 10:00 and leaves the date alone.
    void at(int minute, int second) { clock.time.setTime({10, minute, second}); }

    QString refusalOfB()
    {
        // The handle lives only inside the lambda, so an attempt that succeeds frees its locks at
        // once. A refused one still matters: it is how B first sees a lock and starts to count its
        // age.
        return test::refusalOf([&] { auto locks = b.zq.z_flock({b.books.platby, b.books.hlaknif}); });
    }

    QStringList holders()
    {
        // A freed lock keeps its row, with user 0 and no station, and shows up as "POKLADNA:0".
        QStringList rows;
        for (const ZqLock& row : books.zq_lock.rows())
            rows << row.soubor + ":" + QString::number(row.uzivatel) + row.stanice;
        return rows;
    }
};

TEST_F(LogicalLocksTest, RefusesAYoungLockAndTakesOverOneThatStoodTooLong)
{
    Pokl desk = books.pokl.append({.drupo = "P9"});
    const Lock deskLock = books.pokl.lock(desk);
    auto locksOfA = zq.z_flock({books.pokladna, books.hlaknif});

    at(4, 0);
    EXPECT_EQ(refusalOfB(), "Soubor HLAKNIF má zamčený uživatel č. 1.\nJméno uživatele: Správce\n"
                            "Od: 15.03.2012 10:00:00\nNa stanici: A.");
    // B asked for PLATBY too, but a refused request leaves no lock behind on the tables that were
    // free.
    EXPECT_THAT(holders(), testing::ElementsAre("POKLADNA:1A", "HLAKNIF:1A"));
    // A runs on without renewing; B, which saw the row at 10:04, judges its age from then.
    at(9, 0);
    // Exactly 300 seconds after 10:04 is not yet too long; one second later, the 301 seconds are.
    EXPECT_NE(refusalOfB(), granted);

    at(9, 1);
    const auto locksOfB = b.zq.z_flock({b.books.platby, b.books.hlaknif});
    // A may free only what is still its own: POKLADNA becomes free, while HLAKNIF, now B's, stays
    // untouched.
    locksOfA.z_unlock_all();
    EXPECT_THAT(holders(), testing::ElementsAre("POKLADNA:0", "HLAKNIF:2B", "PLATBY:2B"));
    // The lock of a single record does not age as those of `z_flock` do: after nine minutes B is
    // still refused.
    EXPECT_THROW(b.books.pokl.lock(desk).release(), Refusal);
}

TEST_F(LogicalLocksTest, AllTheLocksOfAHolderThatStandsStillAreTakenOverAtOnce)
{
    const auto locksOfA = zq.z_flock({books.pokladna, books.platby, books.hlaknif});
    const auto lockOfB = [&] { auto locks = b.zq.z_flock({b.books.pokladna, b.books.platby, b.books.hlaknif}); };
    // The refusal names the first table only. At 10:05:01 all three must pass together, without a
    // new wait for each table that B comes to.
    EXPECT_TRUE(test::refusalOf(lockOfB).startsWith("Soubor POKLADNA má zamčený"));
    at(5, 1);
    EXPECT_EQ(test::refusalOf(lockOfB), granted);
}

TEST_F(LogicalLocksTest, AHolderWhomTheUsersDoNotKnowIsRefusedWithoutAName)
{
    test::Workstation stranger(*this, "C", 7);
    const auto held = stranger.zq.z_flock({stranger.books.hlaknif});
    // The holder's number comes from the lock row, so it can be told even when the table of users
    // has no name for it.
    EXPECT_THAT(refusalOfB().toStdString(), testing::HasSubstr("č. 7.\nJméno uživatele: (neznámý)\nOd: "));
}

TEST_F(LogicalLocksTest, StationsWhoseNamesDifferOnlyPastTheFieldAreTwoHolders)
{
    // The users of one terminal server, logged into the program under one user.
    test::Workstation novak(*this, "TERMINALSERVER-FIRMA # novak", 7);
    test::Workstation svoboda(*this, "TERMINALSERVER-FIRMA # svoboda", 7);
    const auto held = novak.zq.z_flock({novak.books.hlaknif});
    // The names agree in their first 20 characters, the width of the field, so plain cutting would
    // make them one holder. Instead 12 characters, a tilde and 7 hexadecimal digits fill the 20.
    EXPECT_THAT(test::refusalOf([&] { auto locks = svoboda.zq.z_flock({svoboda.books.hlaknif}); }).toStdString(),
                testing::ContainsRegex("Na stanici: TERMINALSERV~[0-9A-F]{7}\\.$"));
    const ZqLock row = *books.zq_lock.find(ZqLock::Soubor == "HLAKNIF");
    EXPECT_EQ(row.stanice.size(), ZqLock::Stanice.field().width) << row.stanice;
}

TEST_F(LogicalLocksTest, OfStationsThatAskAtOnceOnlyOneGetsTheLock)
{
    // In the first pass the table has no row for HLAKNIF and the stations compete to add it. In
    // the second the freed row is there and they compete to take it.
    for (const bool firstLockEver : {true, false}) {
        // A deque adds elements without moving those it has, so the workstations need not be
        // movable.
        std::deque<test::Workstation> stations;
        for (const char* name : {"C", "D", "E", "F", "G", "H"})
            stations.emplace_back(*this, name);
        // The handles outlive the threads, so the winner holds its lock until the rows are
        // counted; freed earlier, it could pass to a second station. Being declared after
        // `stations`, they are also destroyed before them.
        std::vector<LogicalLocks> held(stations.size());
        std::vector<std::future<void>> asking;
        for (size_t index = 0; index < stations.size(); ++index)
            asking.push_back(std::async(std::launch::async, [&, index] {
                // Each thread touches only its own station and its own element of `held`, so the
                // test needs no mutex.
                test::Workstation& station = stations[index];
                try {
                    held[index] = station.zq.z_flock({station.books.hlaknif});
                } catch (const Refusal&) {
                }
            }));
        // Waits for each thread before the count, and passes on an exception other than the
        // expected `Refusal`.
        for (auto& station : asking)
            station.get();

        EXPECT_EQ(holders().size(), 1);
        EXPECT_EQ(std::ranges::count_if(holders(), [](const QString& row) { return row.startsWith("HLAKNIF:2"); }), 1)
            << (firstLockEver ? "adding the row" : "taking the row");
    }
}

TEST_F(LogicalLocksTest, AHolderThatStoodStillStoresNothingOnceItsLockWasTakenOver)
{
    struct Case {
        const char* name;
        bool takenOver, freedAgain;
        const char* refusal;
    };
    const Case cases[] = {
        {"kept", false, false, nullptr},
        {"held by B", true, false, "Zámek souboru HLAKNIF mezitím převzal uživatel č. 2 na stanici B."},
        {"taken and freed by B", true, true, "Zámek souboru HLAKNIF mezitím převzala jiná stanice."},
    };
    for (const Case& held : cases) {
        // A takes the locks, then stands still, as a suspended laptop does, for longer than the limit.
        auto locksOfA = zq.z_flock({books.pokladna, books.hlaknif});
        std::optional<LogicalLocks> locksOfB;
        if (held.takenOver) {
            // B has to see the lock now, so that the 301 seconds below count as a wait.
            EXPECT_NE(refusalOfB(), granted);
            clock.time = clock.time.addSecs(301);
            // B asks for HLAKNIF alone, so A still holds POKLADNA and has lost just one of its two
            // locks.
            locksOfB.emplace(b.zq.z_flock({b.books.hlaknif}));
            // B's row is stored before `before` is counted, so the count below shows only what A
            // added.
            b.books.hlaknif.append({.pozn = "B"});
            if (held.freedAgain)
                locksOfB.reset();
        }
        const auto before = books.hlaknif.rows().size();
        // Losing one lock refuses the whole transaction. The message names the new holder while
        // there is one; once B has freed the lock, the row no longer tells who had it.
        const QString refusal = test::refusalOf([&] {
            books.transaction([&] {
                books.hlaknif.append({.pozn = "A"});
                books.pokladna.append({.cispo = 1});
            });
        });
        if (held.refusal) {
            EXPECT_TRUE(refusal.startsWith(held.refusal)) << held.name << ": " << refusal.toStdString();
            EXPECT_EQ(books.hlaknif.rows().size(), before) << held.name;
            EXPECT_THROW(locksOfA.renew(), Refusal) << held.name;
        } else {
            EXPECT_EQ(refusal, granted);
        }
        locksOfA.z_unlock_all();
        locksOfB.reset();
        clock.time = clock.time.addSecs(600);
    }
}

TEST_F(LogicalLocksTest, AHolderThatLostALockStillLogsAndFreesItsOtherLocks)
{
    auto lockOfA = zq.z_flock({books.hlaknif});
    auto otherLockOfA = zq.z_flock({books.pokladna});
    EXPECT_NE(refusalOfB(), granted);
    clock.time = clock.time.addSecs(301);
    auto lockOfB = b.zq.z_flock({b.books.hlaknif});

    // Recording is switched on explicitly, since `uloz_akci` is to store a row here.
    station.ukladat_akce = true;
    uloz_akci(books, "X", "po ztrátě zámku");
    EXPECT_EQ(books.use<Akce>("AKCE").rows().size(), 1U);
    // The lost lock must not keep A from freeing the other one, which B then gets without waiting.
    otherLockOfA.z_unlock_all();
    EXPECT_EQ(test::refusalOf([&] { auto locks = b.zq.z_flock({b.books.pokladna}); }), granted);
    // Logging passed, but a transaction that books into POKLADNA is refused while A still has the
    // handle of the lock it lost.
    EXPECT_NE(test::refusalOf([&] { books.transaction([&] { books.pokladna.append({.cispo = 1}); }); }), granted);
}

TEST_F(LogicalLocksTest, TwoProgramsOfOneUserAtOneStationAreTwoHolders)
{
    // Held by pointer so that this program can be ended in the middle of the test.
    auto first = std::make_unique<test::Workstation>(*this, "C", 7);
    test::Workstation second(*this, "C", 7);
    auto held = first->zq.z_flock({first->books.hlaknif});
    // User and station are equal, so only the number of the data session, `ds`, tells the two
    // apart.
    EXPECT_THAT(test::refusalOf([&] { auto locks = second.zq.z_flock({second.books.hlaknif}); }).toStdString(),
                testing::StartsWith("Soubor HLAKNIF má zamčený uživatel č. 7."));

    // A program that stopped holding a lock: the next one that starts there takes its number, and the lock with it.
    ZqLock left = *books.zq_lock.find(ZqLock::Soubor == "HLAKNIF");
    ASSERT_EQ(left.ds, 1);
    // A clean end would leave no lock. So the lock is freed, the program ended, and the old row
    // then written back as if it had never been freed.
    held.z_unlock_all();
    first.reset();
    books.zq_lock.update(*books.zq_lock.find(ZqLock::Soubor == "HLAKNIF"), left);
    test::Workstation again(*this, "C", 7);
    EXPECT_EQ(test::refusalOf([&] { auto locks = again.zq.z_flock({again.books.hlaknif}); }), granted);
}

TEST_F(LogicalLocksTest, AnInnerHandleRenewsTheLockAndLeavesItHeld)
{
    const auto outer = zq.z_flock({books.hlaknif});
    at(4, 0);
    // The inner handle brings the time of the lock to 10:04, and its release ends only the inner
    // hold.
    zq.z_flock({books.hlaknif}).z_unlock_all();
    at(6, 0);
    // Six minutes have passed since the lock was taken, but only two since it was renewed.
    EXPECT_NE(refusalOfB(), granted);
}

TEST_F(LogicalLocksTest, RenewingKeepsTheLocksUntilOneWasTakenOver)
{
    auto locks = zq.z_flock({books.pokladna, books.hlaknif});
    at(4, 0);
    locks.renew();
    at(8, 0);
    // Counted from the renewal at 10:04 this is 240 seconds. It is also B's first look, from which
    // 10:13:01 makes 301.
    EXPECT_NE(refusalOfB(), granted);

    at(13, 1);
    const auto locksOfB = b.zq.z_flock({b.books.hlaknif});
    // Renewing is all or nothing: POKLADNA is still A's, but the loss of HLAKNIF is enough to
    // refuse.
    EXPECT_THROW(locks.renew(), Refusal);
}

TEST_F(LogicalLocksTest, ALockLeftByAStationThatStoppedEndsByItsTimeOrByHowLongItWasSeen)
{
    struct Case {
        int leftSecondsAgo;
        bool grantedAtOnce;
    };
    // The last was left by a station whose clock was an hour ahead.
    for (const Case& left : {Case{301, true}, Case{300, false}, Case{-3600, false}}) {
        clock.time = {QDate(2012, 3, 15), QTime(10, 0)};
        // Written by hand, so no program at station C runs that could vouch for the lock.
        ZqLock row{.program = "OBRIX",
                   .soubor = "HLAKNIF",
                   .uzivatel = 7,
                   .stanice = "C",
                   .ds = 1,
                   .cas = clock.time.addSecs(-left.leftSecondsAgo)};
        if (const auto before = books.zq_lock.find(ZqLock::Soubor == row.soubor)) {
            // From the second pass on the table has the row already; the new values must carry its
            // record number to replace it.
            row.recno = before->recno;
            books.zq_lock.update(*before, row);
        } else {
            books.zq_lock.append(row);
        }
        EXPECT_EQ(refusalOfB() == granted, left.grantedAtOnce) << left.leftSecondsAgo;
        clock.time = clock.time.addSecs(301);
        // B was started again meanwhile: its wait is not counted anew.
        test::Workstation restarted(*this);
        // The third row is still 3299 seconds ahead of the clock here, so its own time cannot be
        // what frees it.
        EXPECT_EQ(test::refusalOf([&] { auto locks = restarted.zq.z_flock({restarted.books.hlaknif}); }), granted)
            << left.leftSecondsAgo;
    }
}

TEST_F(LogicalLocksTest, AHolderWhoseClockIsOffKeepsItsLockWhileItRenewsIt)
{
    struct Case {
        const char* name;
        int aheadWhenTaking;
        int setForwardAfter;
    };
    for (const Case& holder :
         {Case{"ten minutes behind", -600, 0}, Case{"ten minutes ahead", 600, 0}, Case{"set back an hour", 0, -3600}}) {
        // C writes its times from this clock, while B judges by the shared one.
        test::FixedClock own;
        own.time = clock.time.addSecs(holder.aheadWhenTaking);
        test::Workstation c(*this, "C", 7, &own);
        auto locks = c.zq.z_flock({c.books.hlaknif});
        // Set after the lock was taken, so the next renewal writes an earlier time than the row
        // has. B must take it for a renewal all the same.
        own.time = own.time.addSecs(holder.setForwardAfter);
        // Seven minutes are more than the limit, so B would get the lock if the renewals in
        // between did not start its count again.
        for (int minute = 1; minute <= 7; ++minute) {
            EXPECT_NE(refusalOfB(), granted) << holder.name << ", minute " << minute;
            clock.time = clock.time.addSecs(60);
            // Both clocks advance alike, which keeps their difference constant.
            own.time = own.time.addSecs(60);
            locks.renew();
        }
        // It stops renewing, and B, which saw it last renewed, takes it over once that is longer ago than the limit.
        EXPECT_NE(refusalOfB(), granted) << holder.name;
        clock.time = clock.time.addSecs(301);
        EXPECT_EQ(refusalOfB(), granted) << holder.name;
    }
}

TEST_F(LogicalLocksTest, WhetherAHolderRunsIsToldByItsOwnMarkAndNotByThatOfOneBeforeIt)
{
    // A stops answering while it holds the journal, and D, whose clock is ten minutes behind, takes it over.
    auto locksOfA = zq.z_flock({books.hlaknif});
    test::FixedClock behind;
    behind.time = clock.time.addSecs(-600);
    test::Workstation d(*this, "D", 7, &behind);
    const auto lockOfD = [&] { return d.zq.z_flock({d.books.hlaknif}); };
    // Starts D's wait, so that 301 seconds later it can take the lock although A still runs.
    EXPECT_NE(test::refusalOf([&] { auto locks = lockOfD(); }), granted);
    clock.time = clock.time.addSecs(301);
    behind.time = behind.time.addSecs(301);
    const auto locksOfD = lockOfD();
    locksOfA.z_unlock_all();
    EXPECT_NE(refusalOfB(), granted) << "D still works, though its time is ten minutes old on B's clock";

    // D's row is left by a station that stopped while A, which held it before, runs on.
    auto again = zq.z_flock({books.pokladna});
    ZqLock row = *books.zq_lock.find(ZqLock::Soubor == "POKLADNA");
    // The row now names a holder of whom no program runs, with a time past the limit. A's mark is
    // still held, and B must not take it for E's.
    row.uzivatel = 8;
    row.stanice = "E";
    row.cas = clock.time.addSecs(-301);
    // Written by another station: A's own writes would find that A lost its lock.
    b.books.zq_lock.update(*b.books.zq_lock.find(ZqLock::Soubor == "POKLADNA"), row);
    EXPECT_EQ(test::refusalOf([&] { auto locks = b.zq.z_flock({b.books.pokladna}); }), granted);
}

// Uses a real process, because only a killed one ends without running destructors: its row stays,
// while the system drops the file locks it held.
TEST_F(LogicalLocksTest, AStationOfItsOwnProcessKeepsItsLockWhileItRunsAndLosesItByItsTimeOnceKilled)
{
    // Over this pipe the child tells that it has the lock, so B does not ask too early.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Stays 'n' when taking the lock throws, so the parent gets an answer instead of waiting
        // on.
        char answer = 'n';
        try {
            test::FixedClock behind;
            behind.time = clock.time.addSecs(-600);
            test::Workstation c(*this, "C", 7, &behind);
            const auto locks = c.zq.z_flock({c.books.hlaknif});
            answer = 'y';
            (void)!write(told[1], &answer, 1);
            // Keeps the lock held until the signal comes.
            pause();
        } catch (const std::exception&) {
            (void)!write(told[1], &answer, 1);
        }
        // Leaves without the exit handlers and the rest of the test run, which belong to the
        // parent.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(told[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Its clock is ten minutes behind, so its row looks older than the limit.
    EXPECT_NE(refusalOfB(), granted);
    kill(child, SIGKILL);
    // Only when the child is gone for certain has the system released what it held, and B may be
    // asked.
    waitpid(child, nullptr, 0);
    // B gets the lock with no further wait: with the holder gone, the row's time, ten minutes
    // back, decides.
    EXPECT_EQ(refusalOfB(), granted);
    close(told[0]);
    close(told[1]);
}

TEST_F(LogicalLocksTest, ALockTakenAgainBeforeTheTransactionThatFreedItEndsStaysHeld)
{
    // The release waits for the end of the transaction, and must then leave the row of the newer handle alone.
    std::optional<LogicalLocks> again;
    books.transaction([&] {
        auto locks = zq.z_flock({books.hlaknif});
        locks.z_unlock_all();
        again.emplace(zq.z_flock({books.hlaknif}));
    });
    // A release that went by the table alone would have freed the row that `again` now relies on.
    EXPECT_NE(refusalOfB(), granted);
    // Outside a transaction the release takes effect at once.
    again.reset();
    EXPECT_EQ(refusalOfB(), granted);
}

TEST_F(LogicalLocksTest, ARollbackDoesNotBringAFreedLockBack)
{
    auto locks = zq.z_flock({books.hlaknif});
    EXPECT_THROW(books.transaction([&] {
        // The handle has given up the lock for good, so the rollback must not restore the row:
        // nobody would be left to free it.
        locks.z_unlock_all();
        throw Refusal("no");
    }),
                 Refusal);
    EXPECT_EQ(refusalOfB(), granted);
}

TEST_F(LogicalLocksTest, LocksTheWholeTableWhereThereIsNoLockTable)
{
    station.store.drop(books.folder, "ZQ_LOCK");
    auto locks = zq.z_flock({books.hlaknif});
    // With no lock row to read, the message cannot name the holder.
    EXPECT_TRUE(refusalOfB().startsWith("Soubor HLAKNIF se nepodařilo uzamknout.\n\n"));
    locks.z_unlock_all();
    EXPECT_EQ(refusalOfB(), granted);
}

} // namespace
} // namespace obrix

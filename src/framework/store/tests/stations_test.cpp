/*
 * Checks what several stations, each with its own store, see and refuse of one another in one
 * folder. Most tests write or lock through `entries`, then try the same rows through `theirs`, the
 * other station's table over the same database, and compare the refusal's text or the codes left
 * behind. A lock lasts as long as its Lock object and a transaction as long as the function passed
 * in, so their scopes decide what the other station meets. The ManyStations tests instead run a
 * thread for each station and read the outcome with a fresh store.
 */
#include "framework/store/sql.h"
#include "framework/store/tests/store_fixture.h"

#include <future>
#include <latch>
#include <thread>

namespace obrix::test {
namespace {

using namespace std::chrono_literals;
using Stations = StoreFixture;
using Transactions = StoreFixture;

QString inUse(const QString& text)
{
    return text + ".#Pravděpodobně s ním pracuje jiný uživatel. Zkuste za chvíli.";
}

/// Runs `work` in a transaction that is then refused.
void rolledBack(AnyTable& table, const std::function<void()>& work)
{
    // The refusal comes after the work, so the writes have been made by then and must be undone.
    const auto refused = [&] {
        work();
        throw Refusal("ne");
    };
    // Comparing the text tells this refusal from one that `work` itself might raise, such as a
    // lock not obtained.
    EXPECT_EQ(refusalOf([&] { table.transaction(refused); }), "ne");
}

TEST_F(Transactions, SpanFoldersAndAnInnerFailureUndoesOnlyItsOwnPart)
{
    const TempFolder work;
    Table<Entry> buffer = store.createIn(work);
    const auto addToBoth = [&](const QString& code) {
        entries.append({.code = code});
        buffer.append({.code = code});
    };

    rolledBack(entries, [&] { addToBoth("a"); });
    // An inner transaction opened through either table covers both folders: "b" is undone in the
    // buffer too, and "d" in `entries`. Only "c" outlives the two refusals.
    store.transaction({}, [&] {
        rolledBack(entries, [&] { addToBoth("b"); });
        addToBoth("c");
        rolledBack(buffer, [&] { addToBoth("d"); });
        EXPECT_EQ(codes(buffer.all()), "c");
        // The other station must not see "c" before the outer transaction ends.
        EXPECT_EQ(theirs.count(), 0);
        EXPECT_FALSE(store.isIdle());
    });
    EXPECT_TRUE(store.isIdle());
    EXPECT_EQ(codes(theirs.all()), "c");
    EXPECT_EQ(codes(other.entriesIn(work).all()), "c");

    // Without patience the other station fails at once on a locked folder, so this append proves
    // that a transaction which has not touched `work` leaves it free.
    other.setPatience(0ms);
    entries.transaction([&] { other.entriesIn(work).append({.code = "free"}); });
    // Rows are read from one folder while each is written to the other: "c" and "free" join the
    // "c" already there.
    buffer.all().forEach([&](const Entry& row) { entries.append(row); });
    EXPECT_EQ(codes(theirs.all()), "c c free");
}

TEST_F(Transactions, LogRowsSurviveARollback)
{
    rolledBack(entries, [&] {
        add({"work"});
        // The deferred call runs although the transaction is refused, and outside what is undone,
        // so "log" stays and "work" goes.
        store.afterTransaction([&] { add({"log"}); });
    });
    EXPECT_EQ(codes(entries.all()), "log");
}

TEST_F(Transactions, AWriterWaitsForAReaderAndGivesUpWithoutATrace)
{
    other.setPatience(20ms);
    store.reading(folder.path(), [&] {
        EXPECT_FALSE(store.isIdle());
        // The writer runs out of its 20 ms while the read is still open, and the error names the
        // database file.
        EXPECT_EQ(failingFile([&] { theirs.append({.code = "lost"}); }), database);
    });
    // The failed write must leave no transaction open, or the next append could not go through.
    EXPECT_TRUE(other.isIdle());
    theirs.append({.code = "kept"});
    EXPECT_EQ(codes(entries.all()), "kept");
}

TEST_F(Stations, AnOpenTableCannotBeHadExclusivelyNorRenumbered)
{
    add({"a"});
    const QString cannotOpen = "ZQ.USE: Nepodařilo se otevřít soubor  ENTRIES\nZkuste to za chvíli.";
    EXPECT_EQ(refusalOf([&] { other.entriesIn(folder, Access::Exclusive).open(); }), cannotOpen);
    EXPECT_EQ(refusalOf([&] { (void)other.exclusive(folder.path()); }), cannotOpen);
    EXPECT_EQ(refusalOf([&] { other.drop(folder.path(), "entries"); }), cannotOpen);
    {
        // While this lock lives, its own station may open the table again through another object,
        // but the other station may not.
        Lock alone = entries.exclusive();
        store.entriesIn(folder).open();
        EXPECT_EQ(refusalOf([&] { theirs.open(); }), cannotOpen);
    }
    EXPECT_EQ(refusalOf([&] { theirs.zap(); }), "ZQ.ZAP: Soubor ENTRIES nemohu vymazat ! ");
    EXPECT_THROW(theirs.pack(), Refusal);
    EXPECT_THROW(theirs.insertBefore(1, {}), Refusal);

    // The new object has not been opened yet, so the first station lets go of the table and the
    // zap refused above now succeeds.
    entries = store.entriesIn(folder);
    theirs.zap();
    EXPECT_EQ(entries.count(), 0);
}

TEST_F(Stations, EveryWriteHonoursTheLocksOfOthers)
{
    add({"a", "b"});
    const QString record = inUse("Nemohl jsem uzamknout záznam v souboru ENTRIES");
    const QString header = inUse("Nemohl jsem uzamknout hlavičku souboru ENTRIES");
    const auto finish = [](Entry& row) { row.done = true; };

    Lock held = entries.lockRecord(2);
    EXPECT_EQ(refusalOf([&] { (void)theirs.lockRecord(2); }), record);
    // The edit of all rows meets the locked record 2 and is refused as a whole: the check for done
    // rows below finds that record 1 was not changed either.
    EXPECT_EQ(refusalOf([&] { theirs.all().edit(finish); }), record);
    EXPECT_EQ(refusalOf([&] { theirs.set(2, u"CODE", "x"); }), record);
    EXPECT_EQ(refusalOf([&] { theirs.remove(2); }), record);
    EXPECT_EQ(refusalOf([&] { (void)theirs.lockTable(); }), inUse("ZQ.FLOCK: Soubor ENTRIES se nepodařilo uzamknout"));
    EXPECT_EQ(codes(entries.where(Entry::Done)), "");
    entries.edit(2, finish);
    // A lock on a record does not cover the header, so others may still append.
    theirs.append({.code = "c"});

    // The assignment ends the lock on record 2. Now appends are refused, singly or in a batch,
    // while the existing record 2 can be removed.
    held = entries.lockHeader();
    EXPECT_EQ(refusalOf([&] { theirs.append({}); }), header);
    EXPECT_EQ(refusalOf([&] { theirs.appendRecord({}); }), header);
    std::vector<Entry> batch(2000);
    EXPECT_EQ(refusalOf([&] { theirs.appendAll(batch); }), header);
    theirs.remove(2);

    // A table lock covers the records and the header alike, yet reading goes on.
    held = entries.lockTable();
    EXPECT_EQ(refusalOf([&] { theirs.recall(2); }), record);
    EXPECT_EQ(refusalOf([&] { (void)theirs.lockHeader(); }), header);
    EXPECT_EQ(codes(theirs.all()), "a c");
}

TEST_F(Stations, OwnLocksOverlapAndEachEndsAlone)
{
    add({"a", "b", "c"});
    // Record 2 is locked twice by one station, through two table objects, and must stay locked
    // until both locks have ended.
    Lock first = entries.lockRecord(2), second = store.entriesIn(folder).lockRecord(2), third = entries.lockRecord(3);
    Lock whole = entries.lockTable();
    // Record 3 is still covered by the table lock, so ending its own lock does not free it.
    third.release();
    EXPECT_THROW(theirs.remove(3), Refusal);
    whole.release();
    first.release();
    theirs.remove(1);
    theirs.remove(3);
    EXPECT_THROW(theirs.remove(2), Refusal);
    second.release();
    theirs.remove(2);
}

TEST_F(Stations, ChangesOfDifferentFieldsOfOneRowAreBothKept)
{
    const Entry old = entries.append({});
    // Both updates start from the same old row and write just the fields that differ from it. The
    // second has number 0, as the old row does, so the 1 stored here is kept.
    theirs.update(old, {.number = 1});
    entries.update(old, {.code = "a"});
    EXPECT_EQ(theirs.read(1), (Entry{.code = "a", .number = 1, .recno = 1}));
}

TEST_F(Stations, ALockWaitsForAWriteUnderWayAndReadsItsResult)
{
    Entry row = entries.append({});
    // Opened beforehand, so that the thread below waits for the lock and not for the opening.
    theirs.open();
    std::future<Lock> locking;
    entries.transaction([&] {
        entries.set(1, u"NUMBER", 5);
        locking = std::async(std::launch::async, [&] { return theirs.lock(row); });
        EXPECT_EQ(locking.wait_for(50ms), std::future_status::timeout);
    });
    // The other thread writes `row`, so it is read only after get() has returned. It then holds
    // the 5 that was committed while the lock was waiting.
    const Lock held = locking.get();
    EXPECT_EQ(row.number, 5);
}

TEST_F(Stations, StatementsReadSideBySideAsOfOneMoment)
{
    for (int number = 1; number <= 60; ++number)
        entries.append({.code = QString::number(number % 6), .number = number, .amount = Decimal(number)});
    std::vector<Sql> statements;
    // The last range takes numbers 41 to 60; its code "0" sums 42 + 48 + 54 + 60 = 204.
    for (const auto& [from, to] : {std::pair{0, 20}, {21, 40}, {41, 99}})
        statements.push_back(Sql("SELECT CODE, sum(AMOUNT) FROM e GROUP BY CODE")
                                 .with("e", entries.where(between(Entry::Number, from, to))));
    const auto sums = [&](int threads) {
        // The list is sized beforehand and each statement fills only its own element, so
        // statements running at once share none.
        std::vector<QStringList> found(statements.size());
        Sql::forEachAtOnce(statements, threads, [&](std::size_t index, const SqlRow& row) {
            found[index] << row.text(0) + '=' + row.get(1, Entry::Amount).toString();
        });
        return found;
    };
    const auto alone = sums(1);
    EXPECT_THAT(alone[2], ElementsAre("0=204,00", "1=147,00", "2=150,00", "3=153,00", "4=156,00", "5=200,00"));
    EXPECT_EQ(sums(3), alone);
    EXPECT_EQ(sums(2), alone);

    entries.transaction([&] {
        // Number 50 falls in the third range, and the uncommitted row must be found even when
        // three threads are asked for.
        entries.append({.code = "new", .number = 50, .amount = 1});
        EXPECT_TRUE(sums(3)[2].contains("new=1,00"));
    });

    // A writer waits for this station's read, so no other connection may start one; the station reads alone.
    other.setPatience(5s);
    std::future<void> late;
    store.reading(folder.path(), [&] {
        late = std::async(std::launch::async, [&] { theirs.append({.code = "late", .number = 1}); });
        // Gives the writer time to start waiting; its patience of 5 s outlasts this.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(sums(3)[0].join(' ').contains("late"));
    });
    late.get();
    EXPECT_TRUE(sums(3)[0].contains("late=0,00"));
}

TEST(ManyStations, MakeTheDatabaseOfANewFolderAtOnceAndKeepWhatEachWrote)
{
    // Stations put their new databases in place within the same moment only now and then, hence the many folders.
    constexpr int stations = 6, folders = 25;
    for (int round = 0; round < folders; ++round) {
        const TempFolder folder;
        std::latch ready(stations);
        std::vector<std::future<void>> running;
        for (int station = 1; station <= stations; ++station)
            running.push_back(std::async(std::launch::async, [&, station] {
                // The store is made before the latch, so that only the creation of the database is
                // raced.
                TestStore store;
                ready.arrive_and_wait();
                store.createIn(folder).append({.number = station});
            }));
        for (auto& station : running)
            ASSERT_NO_THROW(station.get()) << "in folder " << round;
        TestStore reader;
        const Table<Entry> entries = reader.entriesIn(folder);
        // The numbers 1 to 6 add up to 21, so a row lost or written twice shows here or in the
        // count.
        ASSERT_EQ(entries.all().sum(Entry::Number), Decimal(stations * (stations + 1) / 2)) << "in folder " << round;
        ASSERT_EQ(entries.count(), stations) << "in folder " << round;
        // No helper file whose name starts like the database's may be left behind.
        ASSERT_THAT(QDir(folder.path()).entryList({Store::databaseFileName + QString("*")}),
                    ElementsAre(Store::databaseFileName));
    }
}

TEST(ManyStations, CreateOneTableAtOnceAndLoseNoStepOfACounter)
{
    const TempFolder folder;
    constexpr int stations = 6, steps = 40;
    std::vector<std::future<void>> running;
    for (int station = 0; station < stations; ++station)
        running.push_back(std::async(std::launch::async, [&] {
            TestStore store;
            Table<Entry> counter = store.createIn(folder);
            // The first edit finds no row and adds one; the others must count on in that same row,
            // up to 6 * 40 = 240.
            for (int step = 0; step < steps; ++step)
                counter.edit([](Entry& row) { ++row.number; });
        }));
    for (auto& station : running)
        station.get();
    EXPECT_THAT(TestStore().entriesIn(folder).rows(), ElementsAre(Entry{.number = stations * steps, .recno = 1}));
}

} // namespace
} // namespace obrix::test

/*
 * Puts a store through faults from outside: a killed process, a full disk, a read-only or vanished
 * folder and damaged bytes. Work that has to die, or to lose room or rights, runs in a forked
 * child, and only its wait status and the files it wrote come back to the test. The parent then
 * reads those files, mostly through `entries` of `store` and `theirs` of `other`, two stores on
 * one folder. Each test asks that the failure name the file at fault and that no part of a
 * transaction stay behind.
 */
#include "framework/formats/files.h"
#include "framework/formats/zip.h"
#include "framework/store/snapshot.h"
#include "framework/store/tests/store_fixture.h"

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace obrix::test {
namespace {

using Faults = StoreFixture;

/// Runs `work` in a process of its own, and gives its wait status: 0 when it came to its end with no failure.
int inChildProcess(const std::function<void()>& work)
{
    // Whatever `work` does to its process, such as a file size limit, another user id or a fatal
    // signal, ends with the child and leaves the later tests alone.
    const pid_t child = fork();
    if (child == 0) {
        try {
            // An exception must not get past this point: it would unwind into the test runner's
            // copy in the child, which would then go on with the parent's tests.
            work();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        // `_exit` flushes no stdio buffers, so without this the messages of failed expectations
        // could be lost.
        std::fflush(stdout);
        // Ends the child without static destructors or exit handlers, which belong to the parent.
        // A failure gives exit code 1, so the wait status is not 0.
        _exit(testing::Test::HasFailure());
    }
    // Stays -1 if `waitpid` fails, so that a caller that expects 0 does not take this for success.
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

/// From now on this process finds no room for a longer file.
void fillDisk(rlim_t longestFile)
{
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit goes down with the soft one, so an unprivileged process can call this again
    // only with a smaller size.
    const rlimit limit{longestFile, longestFile};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Faults, AKilledProcessLeavesNoLockAndNoHalfOfATransaction)
{
    add({"a"});
    entries = store.entriesIn(folder);
    const int status = inChildProcess([&] {
        TestStore doomed;
        Table<Entry> table = doomed.entriesIn(folder, Access::Exclusive);
        const Lock held = table.lockRecord(1);
        table.transaction([&] {
            table.set(1, u"CODE", "b");
            // More than the cache holds, so that the file itself is written.
            for (int row = 0; row < 40; ++row)
                table.append({.note = QString(1 << 20, u'x')});
            // SIGKILL cannot be caught: no destructor, rollback or unlocking runs in the child,
            // which still holds its exclusive opening, the lock of record 1 and the open
            // transaction.
            raise(SIGKILL);
        });
    });
    // Rules out that the child ended early through an exception or an exit, in which case the rest
    // would prove nothing.
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // One row alone takes far less, so a file this long shows that uncommitted rows had reached it
    // and that the next reader has something to undo.
    ASSERT_GT(QFileInfo(database).size(), 1 << 20);

    // Neither could be had if a lock of the dead process still counted.
    const Lock alone = theirs.exclusive(), held = theirs.lockTable();
    EXPECT_EQ(codes(theirs.all()), "a");
}

TEST_F(Faults, AKillDuringCommitsKeepsTwoFoldersInStep)
{
    const TempFolder work;
    const Table<Entry> buffer = store.createIn(work);
    for (int round = 0; round < 12; ++round) {
        inChildProcess([&] {
            Store doomed;
            Table<Entry> first(doomed.table({folder.path()}, "entries")),
                second(doomed.table({work.path()}, "entries"));
            // The alarm is set once, after the first commit, so every round adds at least one pair
            // of rows. The loop has no other end than SIGALRM, whose default action kills the
            // process.
            for (bool armed = false;; armed = true) {
                first.transaction([&] { second.append(first.append({})); });
                // The delay grows from 100 microseconds in round 0 to 7800 in round 11, so that
                // the kills fall at different points of a commit.
                if (!armed)
                    ualarm(100 + 700 * round, 0);
            }
        });
        // With one pair or more from each round, round 0 leaves at least 1 row and round 11 at
        // least 12.
        EXPECT_GT(entries.count(), round);
        // Each transaction appends one row to either folder, so unequal counts would mean a commit
        // that reached only one of the two files.
        EXPECT_EQ(entries.count(), buffer.count());
    }
}

TEST_F(Faults, AFullDiskIsNamedAndStoresNothingOfTheTransaction)
{
    const TempFolder backups;
    add({"a"});
    const int status = inChildProcess([&] {
        TestStore cramped;
        Table<Entry> table = cramped.entriesIn(folder);
        fillDisk(100'000);
        const auto fillUp = [&](int megabytes) {
            table.set(1, u"CODE", "b");
            for (int row = 0; row < megabytes; ++row)
                table.append({.note = QString(1 << 20, u'x')});
        };
        EXPECT_EQ(failingFile([&] { table.transaction([&] { fillUp(1); }); }), database);

        // Swallows the failure of the inner transaction and writes on. The outer one must fail all
        // the same, or "half" would be stored without the rows before it.
        const auto goOnRegardless = [&] {
            EXPECT_THROW(table.transaction([&] { fillUp(40); }), FileError);
            table.append({.code = "half"});
        };
        EXPECT_EQ(failingFile([&] { table.transaction(goOnRegardless); }), database);
        // The same table still takes a row that fits, so the failed transactions have not left it
        // stuck.
        table.append({.code = "c"});

        fillDisk(5000);
        try {
            cramped.snapshot(folder.path(), backups / "copy");
            ADD_FAILURE() << "a copy larger than the disk holds";
        } catch (const FileError& error) {
            EXPECT_THAT(error.path().toStdString(), HasSubstr((backups / "copy").toStdString()));
            // The user reads why the copy failed, in his own language (a file past its limit is a failed write).
            EXPECT_THAT(error.text().toStdString(), HasSubstr("obrix.db: chyba při čtení nebo zápisu."));
        }
    });
    EXPECT_EQ(status, 0);
    // Neither "b", set in both failed transactions, nor "half" is there.
    EXPECT_EQ(codes(entries.all()), "a c");
    EXPECT_TRUE(QDir(backups.path()).isEmpty());
}

TEST_F(Faults, AFullDiskIsNamedSoWhenAFileIsWritten)
{
    // The first size is a single byte over the limit of 100,000, so even one lost byte has to be
    // noticed.
    const std::vector<qsizetype> sizes{100'001, 120'000, 1 << 20};
    for (const qsizetype size : sizes)
        folder.write(QString("source%1").arg(size), QByteArray(size, 'x'));
    // Random bytes hardly compress, so the archive is bound to pass 100,000 bytes, while as many
    // equal ones would shrink to far less. The fixed seed gives the same bytes in each run.
    QByteArray random(300'000, '\0');
    std::ranges::generate(random, std::mt19937(1));
    const QString noise = folder.write("noise", random);
    const int status = inChildProcess([&] {
        fillDisk(100'000);
        for (const qsizetype size : sizes) {
            for (const bool copied : {false, true}) {
                const QString file = folder / QString("copy%1").arg(size);
                try {
                    formats::NewFile target(file);
                    if (copied)
                        target.writeCopyOf(folder / QString("source%1").arg(size));
                    else
                        target.write(QByteArray(size, 'x'));
                    target.commit();
                    ADD_FAILURE() << size;
                } catch (const FileError& error) {
                    // "File ...: cannot be written (There is not enough room on the disk)". The
                    // limit gives EFBIG and not ENOSPC, and the user must read the same words for
                    // it.
                    EXPECT_EQ(error.text(), "Soubor " + file + ": nelze zapsat (Není dost místa na disku).")
                        << size << copied;
                }
            }
        }
        const QString archive = folder / "archive.zip";
        try {
            formats::ZipWriter zip(archive);
            zip.add(noise);
            zip.commit();
            ADD_FAILURE();
        } catch (const FileError& error) {
            EXPECT_EQ(error.text(), "Soubor " + archive + ": nelze zapsat (Není dost místa na disku).");
        }
    });
    EXPECT_EQ(status, 0);
}

TEST_F(Faults, AReadOnlyFolderIsReadAndAWriteNamesItsFile)
{
    add({"a"});
    // Without the lock file, taking a lock would have to create one, which the folder forbids;
    // reading has to do without it.
    QFile::remove(folder / Store::lockFileName);
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(database, readable);
    QFile::setPermissions(folder.path(), readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const int status = inChildProcess([&] {
        constexpr uid_t nobody = 65534;
        // Permission bits do not hold root back, so a run as root gives up its rights first. That
        // cannot be undone, which is one more reason for the child.
        ASSERT_TRUE(getuid() != 0 || setuid(nobody) == 0);
        other.transaction({folder.path()}, [&] { EXPECT_EQ(codes(theirs.all()), "a"); });
        EXPECT_EQ(failingFile([&] { theirs.append({}); }), database);
        EXPECT_EQ(failingFile([&] { other.create(folder.path(), "NEW", theirs.fields()); }), database);
        EXPECT_EQ(failingFile([&] { (void)theirs.lockRecord(1); }), folder / Store::lockFileName);
    });
    EXPECT_EQ(status, 0);
    // Without write permission on the folder the files in it could not be deleted afterwards. The
    // check above is an EXPECT, so this line is reached even when it fails.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Faults, AFolderThatVanishedIsNamedAndTheWorkCanBeDoneWhenItIsBack)
{
    add({"a"});
    const QString away = folder.path() + "-away";
    ASSERT_TRUE(QDir().rename(folder.path(), away));
    // Appends only while "a" is the sole row, so running it again after a failure cannot store "b"
    // twice.
    const auto storeOne = [&] {
        store.transaction({folder.path()}, [&] {
            if (codes(entries.all()) == "a")
                entries.append({.code = "b"});
        });
    };
    EXPECT_EQ(failingFile(storeOne), database);
    EXPECT_EQ(failingFile([&] { entries.append({.code = "b"}); }), database);
    EXPECT_THAT(refusalOf([&] { (void)theirs.count(); }).toStdString(), HasSubstr("ENTRIES"));
    EXPECT_THAT(other.reason, HasSubstr(folder.path().toStdString()));

    ASSERT_TRUE(QDir().rename(away, folder.path()));
    storeOne();
    // The handles opened before the folder went away work again. A row kept from a failed attempt
    // would show here as another "b", or keep `storeOne` from appending.
    EXPECT_EQ(codes(theirs.all()), "a b");
}

TEST_F(Faults, AFailureInAFolderBesideAnotherNamesThatFolder)
{
    add({"a"});
    const TempFolder second;
    const QString secondDatabase = second / Store::databaseFileName;
    Table<Entry> two = store.createIn(second);
    two.append({.code = "a"});
    const QByteArray sound = readFile(secondDatabase);
    try {
        store.transaction({folder.path(), second.path()}, [&] {
            entries.append({.code = "b"});
            // Damages the second database in the middle of the transaction, at its old length, so
            // the fault shows only when its content is read.
            second.write(Store::databaseFileName, QByteArray(sound.size(), 'x'));
            (void)two.count();
        });
        ADD_FAILURE() << "a damaged database was read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), secondDatabase);
        // "Also attached is the file ...": the first folder's database is mentioned, but the
        // error's path is that of the damaged one.
        EXPECT_THAT(error.text().toStdString(), HasSubstr("Připojen je i soubor " + database.toStdString()));
    }
    second.write(Store::databaseFileName, sound);
    EXPECT_EQ(codes(theirs.all()), "a");

    // A folder vanishes just before the work in it and in the first is committed: unsynced, as temporary folders are
    // here, the commit cannot finish.
    const TempFolder third;
    Table<Entry> three = store.createIn(third);
    const QString away = third.path() + "-away";
    EXPECT_EQ(failingFile([&] {
                  store.transaction({folder.path(), third.path()}, [&] {
                      entries.append({.code = "c"});
                      three.append({.code = "c"});
                      ASSERT_TRUE(QDir().rename(third.path(), away));
                  });
              }),
              third / Store::databaseFileName);
    ASSERT_TRUE(QDir().rename(away, third.path()));
}

TEST_F(Faults, ADamagedDatabaseIsNamedAndNeverPassesForAnEmptyOne)
{
    const QByteArray sound = readFile(database);
    for (const QByteArray& bytes : {QByteArray(), sound.left(sound.size() / 2), QByteArray(9000, 'x')}) {
        const TempFolder damaged;
        const QString file = damaged.write(Store::databaseFileName, bytes);
        // A damaged file still counts as having the table. Otherwise the search below would pass
        // on to the sound folder, second in the path, and open the wrong data without a word.
        EXPECT_TRUE(store.entriesIn(damaged).exists());
        // Waiting would not help, so the user is told what is wrong and where.
        EXPECT_THAT(refusalOf([&] {
                        store.table({damaged.path(), folder.path()}, "entries").open();
                    }).toStdString(),
                    testing::AllOf(testing::StartsWith("ZQ.USE: Nepodařilo se otevřít soubor  ENTRIES\nSoubor " +
                                                       file.toStdString() + ": databáze je poškozena"),
                                   testing::EndsWith("\nObnovte data ze zálohy.")));
        // The database's own English words are for the error log alone.
        EXPECT_THAT(refusalOf([&] {
                        store.table({damaged.path(), folder.path()}, "entries").open();
                    }).toStdString(),
                    testing::Not(HasSubstr("database")));
        EXPECT_THAT(store.reason, HasSubstr(file.toStdString()));
        // SQLite takes a file of no bytes for a new, empty database and reports no error of its
        // own, so there are no English words to look for.
        if (!bytes.isEmpty()) {
            EXPECT_THAT(store.reason, HasSubstr("database"));
        }
        EXPECT_EQ(failingFile([&] { store.createIn(damaged); }), file);
        EXPECT_EQ(failingFile([&] { Snapshot{file}; }), file);
        EXPECT_EQ(failingFile([&] { store.snapshot(damaged.path(), folder / "copy"); }), file);
        // No attempt, `createIn` included, may have written to the damaged file, which may be all
        // that is left of the data.
        EXPECT_EQ(readFile(file), bytes);
    }

    // Only the last 4096 bytes are spoilt. The header and the length stay right, so the damage
    // shows only when the copy reads that far.
    folder.write(Store::databaseFileName, sound.chopped(4096) + QByteArray(4096, 'x'));
    EXPECT_EQ(failingFile([&] { other.snapshot(folder.path(), folder / "copy"); }), database);
    EXPECT_FALSE(QFile::exists(folder / "copy"));
}

TEST_F(Faults, AMutatedDatabaseIsReadOrRefused)
{
    entries.transaction([&] {
        for (int row = 0; row < 300; ++row)
            entries.append({.code = QString::number(row), .day = QDate(2012, 1, 1), .note = QString(row % 50, u'ž')});
    });
    const QByteArray sound = readFile(database);
    std::mt19937 random(1);
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes = sound;
        for (int change = 0; change < 30; ++change)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        const TempFolder damaged;
        const QString file = damaged.write(Store::databaseFileName, bytes);
        // Counts the rounds in which the snapshot named the file. A change may also fall where no
        // reader notices it, so a single round need not be refused.
        refused += failingFile([&] { Snapshot(file).rows("entries")([](const Record&) {}); }) == file;
        TestStore station;
        try {
            // Three outcomes pass: rows, an error with the file's path, or a refusal whose reason
            // names it. Another exception ends the test as failed.
            station.entriesIn(damaged).all().orderBy(Entry::Code).rows();
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), file);
        } catch (const Refusal&) {
            EXPECT_THAT(station.reason, HasSubstr(file.toStdString()));
        }
    }
    // Guards the test itself: with no refusal in 150 rounds the changes would not be reaching
    // anything that is read.
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace obrix::test

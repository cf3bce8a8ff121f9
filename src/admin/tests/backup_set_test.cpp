/*
 * Drives the writing, reading and restoring of a company's backup set on real folders, with child
 * processes that get killed and threads that compete for the same files. Most cases take the text
 * of the books with `contentOf`, back up or pack a set by hand, change the books and files,
 * restore, and compare that text and the folder's listing with what they took before. Taking them
 * at the right moment is what gives a case its meaning: before the change when the restore must
 * undo it, after it when a refused restore must keep it. The last case is apart from the others
 * and covers user rights kept per application.
 */
#include "admin/rules/backup_set.h"

#include "admin/rules/data_files.h"
#include "admin/rules/security.h"
#include "admin/tests/backup_fixture.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/formats/secrets.h"
#include "framework/formats/variable_set.h"
#include "framework/platform/lock_file.h"
#include "framework/store/snapshot.h"
#include "posting/rules/journal_writer.h"
#include "support/books/bare_database.h"
#include "support/books/checker.h"
#include "support/books/company.h"
#include "support/books/documents.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace obrix::admin {
namespace {

using namespace testing;
using test::contentOf;
using test::filesIn;

// Both `prePostPayment` and `zamkni_hkf` finish before `postPayment` starts, being its arguments,
// but the language does not fix which of the two runs first. The amount 100 is given twice and
// must agree: once for the document, once for its pre-posting.
void postReceipt(Books& books)
{
    using namespace posting;
    const Payment receipt = Payment::of(test::addCashDocument(books, 100));
    postPayment(books, receipt, prePostPayment(books, receipt, 100), receipt.period, zamkni_hkf(books, "P"));
}

// The company is a base, so it exists before the two temporary folders and outlives them. Each
// test gets a fresh object, hence an empty set folder and its own books.
struct BackupSet : Test, test::Company {
    // `set` is the folder backed up into and restored from; `files` holds raw material for sets
    // packed by hand and things that must stay untouched outside the company.
    const test::TempFolder set, files;

    // A volume size of 0 gives one volume, ZAL_1.CAB, however large the books. `progress` may
    // throw to make the backup fail at a chosen step.
    Descriptor backUp(qint64 volumeSize = 0, const formats::PackProgress& progress = {})
    {
        return writeBackupSet(station, books.folder, set.path(), volumeSize, progress);
    }
    // The descriptor is read anew on each call and its volume count passed on. It is dereferenced
    // unchecked, so the set folder must hold a readable one.
    void restore()
    {
        restoreBackupSet(station, set.path(), readDescriptor(station, set.path())->zal_poc, books.folder);
    }

    // The table has a single text field 20 wide and a single row. The path comes back so that the
    // call can stand directly in a list of files to pack.
    QString writeTable(const QString& name, const QString& field, const Value& value)
    {
        formats::writeDbf(files / name,
                          Dataset({{field, FieldType::Text, 20}}, std::vector<std::vector<Value>>{{value}}));
        return files / name;
    }
    // Goes round `writeBackupSet`, so it can pack files that a backup would leave out. The count
    // in the descriptor is 0 although one volume exists, and the restore has to find that volume
    // all the same. The descriptor's name is in lower case here, while a backup writes ZAL.CFG.
    void makeSetOf(const QStringList& paths)
    {
        formats::packCab(set / "ZAL", paths);
        set.write("zal.cfg", "ZAL_POC = 0");
    }
    /// A thousand layouts in the company, "old", and the same in `archived`, "new": enough files for a restore to be
    /// caught while it puts them in place.
    void oldAndNewLayouts(QStringList& archived, QStringList& layouts)
    {
        for (int number = 0; number < 1000; ++number) {
            // Padding to four digits keeps the order of names equal to the order of the list:
            // a0000.yaml comes first and a0999.yaml last, with b.yaml sorting after them all.
            // Tests watch `layouts.front()` to learn that placing has begun.
            const QString name = QString("a%1.yaml").arg(number, 4, 10, QChar(u'0'));
            formats::writeBytes(layouts.emplace_back(books.folder + u'/' + name), "old");
            archived << files.write(name, "new");
        }
    }
};

// The company folder gets a sealed secret, a table from elsewhere, a text file and a subfolder
// besides its own files. The expected list shows which of them go into the volume: x.txt,
// sub/a.cdx and the secret do not, while cizi.dbf does.
TEST_F(BackupSet, HoldsDataFilesAndLayoutsOnly)
{
    books.dod.open();
    formats::sealSecret(books.folder, "secret");
    formats::copyFile(writeTable("x.dbf", "A", "a"), books.folder + "/cizi.dbf");
    for (const char* name : {"DOD.CDX", "udod.fpt", "faktura.yaml", "x.txt", "sub/a.cdx"})
        startFolder.write(QString("CIS/") + name, "saved");
    backUp();

    const test::TempFolder unpacked;
    EXPECT_THAT(formats::unpackCab({set / "ZAL_1.CAB"}, unpacked.path()),
                UnorderedElementsAre("obrix.db", "cizi.dbf", "DOD.CDX", "udod.fpt", "faktura.yaml"));
    // Changed after the backup, so the text "saved" read below can only have come out of the
    // archive.
    startFolder.write("CIS/faktura.yaml", "changed");
    restore();
    EXPECT_EQ(test::readFile(books.folder + "/faktura.yaml"), "saved");
    // Checked after both a backup and a restore: neither may leave a working folder behind in
    // temp.
    EXPECT_THAT(filesIn(startFolder / "temp"), IsEmpty());
}

// Needs a file system that tells letter case apart, as otherwise the second write would only
// overwrite the first file.
TEST_F(BackupSet, TwoFilesWhoseNamesDifferInLetterCaseOnlyStopTheBackupThatNoRestoreCouldRead)
{
    backUp();
    // Taken from a complete set, to show that the refused backup neither removed nor added a file
    // there.
    const QStringList old = filesIn(set.path());
    startFolder.write("CIS/faktura.yaml", "one");
    startFolder.write("CIS/FAKTURA.YAML", "other");
    EXPECT_THAT([&] { backUp(); },
                ThrowsMessage<FileError>(AllOf(HasSubstr("faktura.yaml"), HasSubstr("FAKTURA.YAML"))));
    EXPECT_EQ(filesIn(set.path()), old);

    // With one of the two names gone the same folder can be backed up again, and the file that
    // stayed keeps its own content.
    QFile::remove(books.folder + "/FAKTURA.YAML");
    backUp();
    restore();
    EXPECT_EQ(test::readFile(books.folder + "/faktura.yaml"), "one");
}

// Two names become links to an existing file, and x.fpt a link to a file that does not exist.
// Writing through the first two would overwrite outside.txt; writing through the third would
// create missing.txt. Both are looked at after the restore, as well as the names themselves, which
// must be plain files again.
TEST_F(BackupSet, ALinkInTheFolderIsReplacedNeverWrittenThrough)
{
    const QStringList names{"faktura.yaml", "DOD.CDX", "x.fpt"};
    for (const QString& name : names)
        startFolder.write("CIS/" + name, "saved");
    backUp();
    const QString outside = files.write("outside.txt", "outside");
    for (const QString& name : names) {
        QFile::remove(books.folder + u'/' + name);
        ASSERT_TRUE(QFile::link(name == "x.fpt" ? files / "missing.txt" : outside, books.folder + u'/' + name));
    }
    restore();

    EXPECT_EQ(test::readFile(outside), "outside");
    EXPECT_FALSE(QFile::exists(files / "missing.txt"));
    for (const QString& name : names) {
        EXPECT_FALSE(QFileInfo(books.folder + u'/' + name).isSymLink()) << name.toStdString();
        EXPECT_EQ(test::readFile(books.folder + u'/' + name), "saved");
    }
}

TEST_F(BackupSet, AKilledRestoreLeavesNoCopyOfTheBooksOnceAStationStarts)
{
    // 100,000 / 30,000 gives three attachments, so unpacking takes long enough steps to be
    // interrupted in the middle.
    test::addBulk(books, 100'000);
    backUp();
    const pid_t child = fork();
    if (child == 0) {
        // The child kills itself from the progress callback as soon as something has been
        // unpacked. SIGKILL runs no destructors, so its working folder stays behind.
        restoreBackupSet(station, set.path(), 1, books.folder, [](const formats::PackStep& step) {
            if (step.done > 0)
                raise(SIGKILL);
        });
        // Reached only if the callback never fired; the parent then fails at WIFSIGNALED. `_exit`
        // skips the destructors and exit handlers of the forked copy, which would otherwise remove
        // folders the parent still uses.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = filesIn(startFolder / "temp");
    // The working folder and the lock file beside it.
    ASSERT_EQ(left.size(), 2);

    // Another station's work goes on meanwhile.
    const ScratchFolder working(station);
    // A leftover without any lock file must go too, while the folder `working` holds, with its
    // lock, must stay.
    startFolder.write("temp/obrix-killed/obrix.db", "x");
    removeAbandonedScratchFolders(station);
    const QString own = QFileInfo(working.path()).fileName();
    EXPECT_THAT(filesIn(startFolder / "temp"), UnorderedElementsAre(own, own + ".lock"));
}

// Only a folder that meets all conditions goes, and each one that stays misses one of them:
// obrix-zaloha has no lock file, obrix-2011 has one but a shorter ending, obrix-linked has both
// the form and the lock but is a link, and `running` is still in use. Just obrix-killed, with its
// lock file, is taken away.
TEST_F(BackupSet, TakesAwayTheWorkOfAKilledBackupBesideTheSetButNotAnotherStationsRunningOne)
{
    set.write("obrix-killed/ZAL_1.CAB", "half packed");
    set.write("obrix-killed.lock", "");
    // The user's own folders stay, whatever their names.
    set.write("obrix-zaloha/ZAL_1.CAB", "kept");
    set.write("obrix-2011/ZAL_1.CAB", "kept");
    set.write("obrix-2011.lock", "");
    // Nor is anything reached through a link of a left folder's form of name.
    set.write("mine/ZAL_1.CAB", "kept");
    ASSERT_TRUE(QFile::link(set.path() + "/mine", set.path() + "/obrix-linked"));
    set.write("obrix-linked.lock", "");
    const store::ScratchFolder running(set.path());
    backUp();
    const QString own = QFileInfo(running.path()).fileName();
    EXPECT_THAT(filesIn(set.path()),
                UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG", own, own + ".lock", "obrix-zaloha", "obrix-2011",
                                     "obrix-2011.lock", "mine", "obrix-linked", "obrix-linked.lock"));
    EXPECT_TRUE(QFileInfo::exists(set.path() + "/mine/ZAL_1.CAB"));
}

TEST_F(BackupSet, TellsWhoseBooksItHoldsInADescriptorThatOlderReadersStillRead)
{
    // The quotes must survive being written to the descriptor, and the spaces around the second
    // part are trimmed at the end only: the two parts join as one name with single spaces. The
    // seven-digit number 1234567 is shown padded to eight, as 01234567.
    configure([](Dod& settings) {
        settings.dna1 = "Kovo \"Jih\"";
        settings.dna2 = " a syn ";
        settings.dico = 1234567;
    });
    backUp();
    const Owner owner = readDescriptor(station, set.path())->owner.value();
    EXPECT_EQ(owner.zal_cis, "CIS");
    EXPECT_EQ(owner.zal_naz, "Kovo \"Jih\" a syn");
    EXPECT_EQ(owner.zal_ico, 1234567);
    EXPECT_EQ(ownerText(owner), "Kovo \"Jih\" a syn, IČO 01234567, složka CIS");

    int volumes = 0;
    QDate date;
    QString time;
    // Reads the file as a plain set of variables and asks for three of them, so the owner's
    // entries beside them must not get in the way.
    formats::restoreVariables(set / descriptorFileName, {{"ZAL_POC", volumes}, {"ZAL_DAT", date}, {"ZAL_TIM", time}});
    EXPECT_EQ(volumes, 1);
    // The company's clock stands at 15 March 2012, 10:00:00, which also explains the names of the
    // kept damaged files further down.
    EXPECT_EQ(date, QDate(2012, 3, 15));
    EXPECT_EQ(time, "10:00:00");

    // A descriptor with nothing but the count is still valid; it merely has no owner.
    set.write(descriptorFileName, "ZAL_POC = 1");
    EXPECT_FALSE(readDescriptor(station, set.path())->owner);
}

// Folders compare without regard to letter case, so "cis" is the same company as "CIS". A
// different name together with a different number still gives false while the folder agrees, and
// an agreeing name and number do not help when the folder is FIRMA2.
TEST(SetOwner, IsAnotherCompanyByItsFolderWhateverItsNameOrIco)
{
    const Owner here{"CIS", "Kovo Jih", 12345678};
    const struct {
        Owner set;
        bool other;
    } cases[] = {
        {{"cis", "KOVO  jih", 12345678}, false},
        {{"CIS", "", 0}, false},
        {{"CIS", "Kovo Jih", 0}, false},
        {{"FIRMA2", "Kovo Jih", 12345678}, true},
        {{"CIS", "Kovo Sever", 12345678}, false},
        {{"CIS", "Kovo Sever", 87654321}, false},
        {{"FIRMA2", "", 0}, true},
    };
    for (const auto& [set, other] : cases)
        EXPECT_EQ(isOtherCompanys({.owner = set}, here), other) << set.zal_cis << set.zal_naz << set.zal_ico;
    // A set that does not tell its owner is not taken for another company's.
    EXPECT_FALSE(isOtherCompanys({}, here));
    EXPECT_FALSE(isOtherCompanys({.owner = Owner{"CIS", "Kovo Sever", 87654321}}, {"CIS", "", 0}));
}

TEST_F(BackupSet, ReplacesTheOldSetOnlyWhenItIsComplete)
{
    // Ten attachments of 30,000 random bytes, which hardly compress, so volumes of 100,000 bytes
    // must come to at least three.
    test::addBulk(books, 300'000);
    const QString saved = contentOf(books);
    ASSERT_GE(backUp(100'000).zal_poc, 3);
    const QStringList old = filesIn(set.path());

    test::addInvoice(books, {.casfa = 100});
    // Throws only when `done` reaches `total`, so the failure comes at the last moment, with the
    // packing work already done and the old set about to be replaced.
    const auto failAtTheEnd = [](const formats::PackStep& step) { ensure(step.done < step.total, "disk is full"); };
    EXPECT_THROW(backUp(100'000, failAtTheEnd), Error);
    EXPECT_EQ(filesIn(set.path()), old);
    restore();
    // The invoice added after the good backup is gone, which shows that the old volumes still
    // belong together. Comparing inside EXPECT_TRUE keeps a failure from printing the whole books.
    EXPECT_TRUE(contentOf(books) == saved);

    // The new set has one volume where the old had three or more; the surplus old volumes must not
    // stay beside it.
    backUp();
    EXPECT_THAT(filesIn(set.path()), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
}

// Two companies back up into one folder at the same moment, again and again: the descriptor found there always tells
// of the company whose books lie in the volume beside it.
TEST_F(BackupSet, TwoStationsBackingUpIntoOneFolderAtOnceLeaveOneWholeSet)
{
    const QString other = addFolder("FIRMA2");
    // Each company's layout holds the name of its own folder, so the unpacked file can be compared
    // directly with `zal_cis` from the descriptor.
    startFolder.write("CIS/kdo.yaml", "CIS");
    startFolder.write("FIRMA2/kdo.yaml", "FIRMA2");
    test::Workstation second(*this);
    for (int round = 0; round < 30; ++round) {
        std::thread racing([&] { writeBackupSet(second.station, other, set.path(), 0); });
        backUp();
        // The join comes before the assertions because a failing ASSERT returns from the test, and
        // destroying a thread that is still joinable ends the program.
        racing.join();

        const auto descriptor = readDescriptor(station, set.path());
        ASSERT_TRUE(descriptor && descriptor->owner);
        const test::TempFolder unpacked;
        formats::unpackCab({set / "ZAL_1.CAB"}, unpacked.path());
        ASSERT_EQ(test::readFile(unpacked / "kdo.yaml"), descriptor->owner->zal_cis) << "round " << round;
    }
    EXPECT_THAT(filesIn(set.path()), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
}

// A set is packed in a folder of its own and moved beside the old one. A share that moves no file from one folder to
// another gets it copied instead; a set that cannot be put in place at all leaves the old one whole.
TEST_F(BackupSet, ASetThatNoRenameCanPutInPlaceIsCopiedThereOrLeavesTheOldOne)
{
    test::addInvoice(books, {.casfa = 100});
    backUp();
    const QString saved = contentOf(books);
    test::addInvoice(books, {.casfa = 200});

    // The backup is held at its turn, once its set is packed, while `meanwhile` changes its own folder.
    const auto backUpHeld = [&](const std::function<void(const QString& own)>& meanwhile) {
        // While this lock is held, the backing thread can pack into its own folder but cannot put
        // the set in place.
        platform::LockFile held(set / "ZAL.LCK");
        EXPECT_TRUE(held.tryLock({0}, platform::LockFile::Mode::Exclusive));
        // An exception that left the thread's function would end the program, so it is caught
        // there and looked at after the join.
        std::exception_ptr failed;
        std::thread backing([&] {
            try {
                backUp();
            } catch (...) {
                failed = std::current_exception();
            }
        });
        QString own;
        // Polls until some folder inside the set folder has a ZAL.CFG, which is taken as the sign
        // that the set is packed and waits for the lock.
        while (own.isEmpty())
            for (const QString& name : QDir(set.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (QFileInfo::exists(set / name + "/ZAL.CFG"))
                    own = set / name;
        meanwhile(own);
        QFile::remove(set / "ZAL.LCK");
        held.unlock({0});
        // Only after the join may `failed` be read, as the other thread writes it.
        backing.join();
        return failed != nullptr;
    };

    // With its volume gone the packed set cannot be put in place. The backup must fail, and the
    // old descriptor and volume must still restore to `saved`, without the invoice of 200.
    EXPECT_TRUE(backUpHeld([](const QString& own) { QFile::remove(own + "/ZAL_1.CAB"); }));
    ASSERT_TRUE(readDescriptor(station, set.path()));
    restore();
    EXPECT_TRUE(contentOf(books) == saved);

    test::addInvoice(books, {.casfa = 200});
    const QString changed = contentOf(books);
    // No file can be renamed from one file system to another, so a folder in /dev/shm stands for
    // the share that moves no files. Where the set folder happens to lie on the same file system,
    // the rest is skipped.
    const QTemporaryDir otherDisk("/dev/shm/obrix-XXXXXX");
    if (!otherDisk.isValid() || QStorageInfo(otherDisk.path()) == QStorageInfo(set.path()))
        GTEST_SKIP() << "no second file system to pack on";
    // Swaps the backup's own folder for a link to copies on the other disk. The rename then fails
    // and the files must be copied instead, so this time the backup succeeds.
    EXPECT_FALSE(backUpHeld([&](const QString& own) {
        for (const QString& name : {"ZAL_1.CAB", "ZAL.CFG"})
            QFile::copy(own + u'/' + name, otherDisk.filePath(name));
        QDir(own).removeRecursively();
        QFile::link(otherDisk.path(), own);
    }));
    // A change after the backup, so that the comparison would fail if the restore did nothing.
    books.str.append({.scis = 900});
    restore();
    EXPECT_TRUE(contentOf(books) == changed);
}

TEST_F(BackupSet, ADamagedDatabaseNeverReplacesTheLastSoundSet)
{
    test::addInvoice(books, {.casfa = 100});
    backUp();
    const QByteArray sound = test::readFile(set / "ZAL_1.CAB");
    // Damage that no read of a table notices: the header counts free pages that are not there. The change counter
    // moves as well, so that no station goes on reading its cache.
    test::runPython("import struct, sys\n"
                    "with open(sys.argv[1], 'r+b') as f:\n"
                    "    f.seek(24); counter = struct.unpack('>I', f.read(4))[0]\n"
                    "    f.seek(24); f.write(struct.pack('>I', counter + 1))\n"
                    "    f.seek(36); f.write(struct.pack('>I', 7))\n",
                    {books.folder + "/obrix.db"});
    // The message names the database and the damage in the user's language; the database engine's
    // own wording, with the word "freelist", must not show through.
    EXPECT_THAT([&] { backUp(); }, ThrowsMessage<FileError>(AllOf(
                                       HasSubstr((books.folder + "/obrix.db: databáze je poškozena.").toStdString()),
                                       Not(HasSubstr("freelist")))));
    EXPECT_TRUE(test::readFile(set / "ZAL_1.CAB") == sound);
    EXPECT_THAT(filesIn(set.path()), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
}

// Rows of both tables are present at the backup and cleared before the restore, so a row found
// afterwards would have come from the set. The second round does the same with a DBF of the
// registry. Counts cannot be negative, so a sum of 0 means that both tables are empty.
TEST_F(BackupSet, LeavesTheRegistryAndTheLocksOfToday)
{
    station.store.create(books.folder, "PRIHLASENI", Prihlaseni::structure().fields());
    Table<Prihlaseni> registry = books.use<Prihlaseni>("PRIHLASENI");
    Table<ZqLock> locks = books.use<ZqLock>("ZQ_LOCK");
    registry.append({.stanice = "then"});
    locks.append({.soubor = "HLAKNIF", .uzivatel = 2});
    backUp();
    registry.zap();
    locks.zap();
    restore();
    makeSetOf({writeTable("prihlaseni.dbf", "STANICE", "then")});
    restore();
    EXPECT_EQ(registry.count() + locks.count(), 0);
}

// When a set holds STR both ways, the row from the snapshot wins over the one from the DBF. In a
// set with the DBF alone, that one row replaces the whole table, not just a matching row.
TEST_F(BackupSet, ADbfTableReplacesItsTableUnlessTheSnapshotHasIt)
{
    books.str.append({.scis = 900, .snaz = "ze snímku"});
    station.store.snapshot(books.folder, files / "obrix.db");
    makeSetOf({files / "obrix.db", writeTable("str.dbf", "SNAZ", "z DBF")});
    restore();
    EXPECT_EQ(books.str.rows().back().snaz, "ze snímku");

    const test::TempFolder withoutDatabase;
    formats::copyFile(files / "str.dbf", withoutDatabase / "STR.DBF");
    writeBackupSet(station, withoutDatabase.path(), set.path(), 0);
    // Backing up a folder that has only DBF files must not create a database in it.
    EXPECT_THAT(filesIn(withoutDatabase.path()), ElementsAre("STR.DBF"));
    restore();
    EXPECT_THAT(books.str.rows(), ElementsAre(testing::Field(&Str::snaz, "z DBF")));
}

TEST_F(BackupSet, ABadSetChangesNothing)
{
    // The snapshot is taken before the invoice is added, so a set that got restored even in part
    // would lose the invoice and differ from `before`.
    station.store.snapshot(books.folder, files / "obrix.db");
    test::addInvoice(books, {.casfa = 100});
    const QString before = contentOf(books);
    const QStringList filesBefore = filesIn(books.folder);

    // The bad file comes after these two sound ones in the first three sets. If a restore put
    // files in place before it had checked them all, a.yaml would show up in the listing at the
    // end.
    const QStringList sound{files / "obrix.db", files.write("a.yaml", "x")};
    // Reading a view would run the archive's own SQL.
    const QString withView = files.write("view/obrix.db", test::readFile(files / "obrix.db"));
    test::runPython("import sqlite3, sys\n"
                    "sqlite3.connect(sys.argv[1]).executescript('ALTER TABLE STR RENAME TO X;"
                    " CREATE VIEW STR AS SELECT * FROM X')",
                    {withView});
    // The store's own work table, which a later structure repair would meet in its way, as a DBF and in a snapshot.
    const test::TempFolder withOwnTable, ownSnapshot;
    station.store.create(withOwnTable.path(), "_OLD", Str::structure().fields());
    station.store.snapshot(withOwnTable.path(), ownSnapshot / "obrix.db");
    const QStringList badSets[] = {
        sound + QStringList{files.write("cut.dbf", test::readFile(writeTable("x.dbf", "A", "a")).chopped(5))},
        sound + QStringList{files.write("obrix.key", "x")},
        sound + QStringList{files.write("obrix.cfg", "x")},
        {files.write("other/obrix.db", QByteArray(5000, 'x'))},
        {files.write("half/obrix.db", test::readFile(files / "obrix.db").chopped(20'000))},
        {withView},
        {writeTable("_old.dbf", "A", "a")},
        {ownSnapshot / "obrix.db"},
    };
    // The user has to learn which volume is bad, so the message must name ZAL_1.CAB whatever the
    // fault inside.
    for (const QStringList& bad : badSets) {
        makeSetOf(bad);
        EXPECT_THAT([&] { restore(); }, ThrowsMessage<FileError>(HasSubstr("ZAL_1.CAB"))) << bad.back().toStdString();
    }
    // Here just an error is required, without the volume's name in its text.
    makeSetOf({writeTable("_tables.dbf", "NAME", "DOD")});
    EXPECT_THROW(restore(), Error);

    EXPECT_TRUE(contentOf(books) == before);
    EXPECT_EQ(filesIn(books.folder), filesBefore);
}

TEST_F(BackupSet, AFileThatCannotTakeItsPlaceLeavesTheTablesAndTheOtherFilesAsTheyWere)
{
    station.store.snapshot(books.folder, files / "obrix.db");
    test::addInvoice(books, {.casfa = 100});
    const QString before = contentOf(books);
    QStringList archived{files / "obrix.db"}, layouts;
    oldAndNewLayouts(archived, layouts);
    makeSetOf(archived << files.write("b.yaml", "new"));

    // Another program takes the name of the last file as soon as the first has taken its place.
    std::atomic<bool> restored = false;
    // Waits until a0000.yaml reads "new", then makes b.yaml a folder that is not empty, which no
    // file can replace by a rename. The failure thus comes when many layouts have already changed
    // and have to be put back.
    std::thread squatter([&] {
        const auto isPlaced = [&] {
            QFile first(layouts.front());
            return first.open(QIODevice::ReadOnly) && first.readAll() == "new";
        };
        while (!restored && !isPlaced())
            std::this_thread::yield();
        QDir(books.folder).mkpath("b.yaml/taken");
    });
    EXPECT_THROW(restore(), FileError);
    // Ends the squatter's loop if the first layout was never seen as new; without it the join
    // could wait forever.
    restored = true;
    squatter.join();

    EXPECT_TRUE(contentOf(books) == before);
    for (const QString& layout : layouts)
        ASSERT_EQ(test::readFile(layout), "old") << layout.toStdString();
    EXPECT_EQ(filesIn(books.folder).size(), layouts.size() + 3) << "the database, the lock and the folder b.yaml";
}

// A restore killed while its files take their places leaves the folder's old files beside the new ones: the next start
// puts them back when the tables were not stored yet, and removes them once they were, so that the company is the one
// before the restore or the one restored, never a mix.
TEST_F(BackupSet, ARestoreKilledWhileItsFilesTakeTheirPlacesIsUndoneOrFinishedAtTheNextStart)
{
    // `restored` is taken before the invoice and `before` after it, so the two possible outcomes
    // can be told apart by the tables as well as by the layouts.
    station.store.snapshot(books.folder, files / "obrix.db");
    const QString restored = contentOf(books);
    test::addInvoice(books, {.casfa = 100});
    const QString before = contentOf(books);
    QStringList archived{files / "obrix.db"}, layouts;
    oldAndNewLayouts(archived, layouts);
    makeSetOf(archived);
    const QStringList old = filesIn(books.folder);
    const auto isNew = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "new";
    };
    // The order of the cases matters: the first ends undone, with the layouts "old" again, as both
    // conditions need at their start. Run the other way round, "placing" would find a0000.yaml new
    // at once and kill the child before it had done anything.
    const struct {
        const char* when;
        std::function<bool()> killNow;
        QString content, layout;
    } cases[] = {
        {"placing", [&] { return isNew(layouts.front()); }, before, "old"},
        {"removing the old copies",
         [&] { return isNew(layouts.front()) && !QFile::exists(layouts.front() + ".pred_obnovou"); }, restored, "new"},
    };
    for (const auto& [when, killNow, content, layout] : cases) {
        const pid_t child = fork();
        if (child == 0) {
            // The thread watches the files while `restore` runs beside it. SIGKILL ends the whole
            // child, not just this thread. If the restore finishes first, `_exit` ends the child
            // normally and the parent's assertion fails.
            std::thread killer([&] {
                while (!killNow())
                    ;
                raise(SIGKILL);
            });
            restore();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << when;
        // The note itself carries this ending, so more than one match means that at least one old
        // copy was still there and the kill really fell in the middle.
        ASSERT_TRUE(filesIn(books.folder).filter(".pred_obnovou").size() > 1) << when;

        finishInterruptedRestore(station, books.folder);
        EXPECT_TRUE(contentOf(books) == content) << when;
        for (const QString& path : layouts)
            ASSERT_EQ(test::readFile(path), layout) << when << " " << path.toStdString();
        QStringList left = filesIn(books.folder);
        // The killed restore's temporary files stay, under names that no table or layout has.
        left.removeIf([](const QString& name) { return name.contains(".yaml.") && !name.endsWith(".pred_obnovou"); });
        // Old copies and the note are not filtered out above, so any that the finish forgot would
        // make the lists differ.
        EXPECT_EQ(left, old) << when;
    }
}

// The note of a killed restore lies in a shared folder that anyone may write to: whatever it names, only the restored
// files of the company folder move or go.
TEST_F(BackupSet, ADamagedRestoreNoteTouchesNothingButTheRestoredFilesOfTheCompany)
{
    // The first line of a note is the state and each further line a flag and a name. With 0 there
    // was no old file, so undoing removes the new one; with 1 the old copy goes back. The notes
    // name a path outside, a way out through "..", the database and its companions, also with odd
    // spaces and letter case, none of which may be touched.
    const QString outside = files.write("outside.yaml", "keep"), database = books.folder + "/obrix.db";
    formats::writeBytes(books.folder + "/a.yaml", "new");
    formats::writeBytes(books.folder + "/a.yaml.pred_obnovou", "old");
    const QString notes[] = {"placing\n0 " + outside,
                             "placing\n0 ../" + QFileInfo(files.path()).fileName() + "/outside.yaml",
                             "placing\n0 obrix.db",
                             "placing\n0  obrix.db",
                             "placing\n0 Obrix.DB \n0 zal.lck ",
                             "placing\n0 OBRIX.DB-journal\n1 a.yaml"};
    for (const QString& note : notes) {
        formats::writeBytes(books.folder + "/OBNOVA.pred_obnovou", note.toUtf8());
        finishInterruptedRestore(station, books.folder);
        ASSERT_EQ(test::readFile(outside), "keep") << note.toStdString();
        ASSERT_TRUE(QFileInfo(database).isFile()) << note.toStdString();
        EXPECT_FALSE(QFile::exists(books.folder + "/OBNOVA.pred_obnovou"));
    }
    // Only the last note names a.yaml, after an entry that must be refused: one bad line does not
    // keep the good one from being carried out.
    EXPECT_EQ(test::readFile(books.folder + "/a.yaml"), "old");
}

// A file that cannot go back now, its name taken by a folder meanwhile, goes back at a later start: the note stays
// until every file is where it belongs.
TEST_F(BackupSet, ARestoreNoteStaysUntilEveryFileItNamesIsBack)
{
    formats::writeBytes(books.folder + "/a.yaml.pred_obnovou", "old");
    formats::writeBytes(books.folder + "/b.yaml", "new");
    // A folder that is not empty holds the name, so the old copy cannot be renamed to it.
    QDir(books.folder).mkpath("a.yaml/taken");
    formats::writeBytes(books.folder + "/OBNOVA.pred_obnovou", "placing\n1 a.yaml\n0 b.yaml");
    // b.yaml had no old copy and is removed at once, although a.yaml fails; the note stays for the
    // sake of a.yaml alone.
    finishInterruptedRestore(station, books.folder);
    EXPECT_TRUE(QFile::exists(books.folder + "/OBNOVA.pred_obnovou"));
    EXPECT_FALSE(QFile::exists(books.folder + "/b.yaml"));

    QDir(books.folder + "/a.yaml").removeRecursively();
    // The second pass meets b.yaml already gone, and that must not count as a failure, or the note
    // would never be removed.
    finishInterruptedRestore(station, books.folder);
    EXPECT_EQ(test::readFile(books.folder + "/a.yaml"), "old");
    EXPECT_FALSE(QFile::exists(books.folder + "/OBNOVA.pred_obnovou"));
}

// A restore killed once all its files were in place but before its tables were stored leaves its transaction to be
// rolled back. A finish that ends after that rollback, its files only half back, leaves the next one still putting
// them back: the journal that told them is gone by then.
TEST_F(BackupSet, ARestoreWhoseTablesWereNotStoredIsUndoneAlsoByTheFinishAfterOneThatEndedHalfWay)
{
    test::addInvoice(books, {.casfa = 100});
    const QString before = contentOf(books);
    const QString database = books.folder + "/" + Store::databaseFileName;
    const pid_t child = fork();
    if (child == 0) {
        // Its transaction grows past the cache, and so has begun to write the database.
        test::BareDatabase killed(database, SQLITE_OPEN_READWRITE);
        // Two hundred blobs of 4,000 bytes make about 800,000 bytes against a cache of two pages,
        // so pages go to the database file before any COMMIT. Killed there, the child leaves a
        // journal that the next opening has to roll back.
        killed.run("PRAGMA cache_size = 2; BEGIN; DELETE FROM FAKTURY; CREATE TABLE SPILL(X);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                   "INSERT INTO SPILL SELECT randomblob(4000) FROM n;");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(holdsHotJournal(database));

    for (const char* name : {"a.yaml", "b.yaml"}) {
        formats::writeBytes(books.folder + "/" + name, "new");
        formats::writeBytes(books.folder + "/" + name + ".pred_obnovou", "old");
    }
    // The first finish cannot put a.yaml back: another program holds its name for a while.
    QFile::remove(books.folder + "/a.yaml");
    QDir(books.folder).mkpath("a.yaml/taken");
    // The state "placed" alone does not tell whether the tables were stored; the hot journal does,
    // and it says that they were not.
    formats::writeBytes(books.folder + "/OBNOVA.pred_obnovou", "placed\n1 a.yaml\n1 b.yaml");
    finishInterruptedRestore(station, books.folder);
    // From here on the journal can tell nothing, yet the second finish below must still put a.yaml
    // back rather than take the restore for completed.
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    EXPECT_EQ(test::readFile(books.folder + "/b.yaml"), "old");

    QDir(books.folder + "/a.yaml").removeRecursively();
    finishInterruptedRestore(station, books.folder);
    ASSERT_TRUE(QFile::exists(books.folder + "/a.yaml"));
    EXPECT_EQ(test::readFile(books.folder + "/a.yaml"), "old");
    EXPECT_FALSE(QFile::exists(books.folder + "/OBNOVA.pred_obnovou"));
    // The rollback also brought back the invoices that the killed transaction had deleted.
    EXPECT_TRUE(contentOf(books) == before);
}

TEST_F(BackupSet, BooksTooDamagedToChangeAreRestoredWholeAndTheirFileKept)
{
    test::addInvoice(books, {.casfa = 100});
    test::addBulk(books, 300'000);
    backUp();
    const QString saved = contentOf(books);
    // Three changes after the backup with different fates: the centre 900 goes, as STR is in the
    // set; the table NOVA stays, as the set does not know it; today's lock stays as well.
    books.str.append({.scis = 900});
    station.store.create(books.folder, "NOVA", Str::structure().fields());
    books.use<Str>("NOVA").append({.scis = 5});
    books.use<ZqLock>("ZQ_LOCK").append({.soubor = "HLAKNIF", .uzivatel = 2});
    // The first page of the events' table is overwritten; the rest of the books still reads.
    test::runPython("import sqlite3, struct, sys\n"
                    "c = sqlite3.connect(sys.argv[1])\n"
                    "root = c.execute(\"SELECT rootpage FROM sqlite_master WHERE name = 'AKCE'\").fetchone()[0]\n"
                    "size = c.execute('PRAGMA page_size').fetchone()[0]\n"
                    "c.close()\n"
                    "with open(sys.argv[1], 'r+b') as f:\n"
                    "    f.seek((root - 1) * size); f.write(b'x' * size)\n"
                    "    f.seek(24); counter = struct.unpack('>I', f.read(4))[0]\n"
                    "    f.seek(24); f.write(struct.pack('>I', counter + 1))\n",
                    {books.folder + "/obrix.db"});
    const QByteArray damaged = test::readFile(books.folder + "/obrix.db");
    // Another station has read the damaged books, and reads again once they are restored.
    test::Workstation second(*this);
    // Counted while centre 900 is there, hence one less after the restore. The same station asks
    // again, so its cache of the damaged file must not answer.
    const qint64 centres = Books(second.zq).str.count();

    restore();
    EXPECT_EQ(Books(second.zq).str.count(), centres - 1);
    // NOVA is left out of the text because it did not exist when `saved` was taken.
    EXPECT_TRUE(contentOf(books, {"NOVA"}) == saved);
    EXPECT_EQ(books.use<Str>("NOVA").rows().front().scis, 5);
    EXPECT_EQ(books.use<ZqLock>("ZQ_LOCK").count(), 1);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_TRUE(test::readFile(books.folder + "/obrix.db.20120315_100000.poskozena") == damaged);

    // The kept file stays out of the next backup, and the next restore leaves it be.
    backUp();
    const test::TempFolder unpacked;
    EXPECT_TRUE(formats::unpackCab({set / "ZAL_1.CAB"}, unpacked.path()).filter("poskozena").isEmpty());
    restore();
    EXPECT_TRUE(test::readFile(books.folder + "/obrix.db.20120315_100000.poskozena") == damaged);
}

// Unlike in the case before, nothing can be carried over from the old file, as its list of tables
// is lost. The books come wholly from the set, and the unreadable file is kept byte for byte under
// its dated name.
TEST_F(BackupSet, BooksWhoseDatabaseNamesNoTableAreRestoredAndTheirFileKept)
{
    test::addInvoice(books, {.casfa = 100});
    backUp();
    const QString saved = contentOf(books);
    books.str.append({.scis = 900});
    // The first page, which lists the tables, is overwritten.
    test::runPython("import sys\n"
                    "with open(sys.argv[1], 'r+b') as f:\n"
                    "    f.write(b'x' * 4096)\n",
                    {books.folder + "/obrix.db"});
    const QByteArray damaged = test::readFile(books.folder + "/obrix.db");

    restore();
    EXPECT_TRUE(contentOf(books) == saved);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_TRUE(test::readFile(books.folder + "/obrix.db.20120315_100000.poskozena") == damaged);
}

TEST_F(BackupSet, RestoresIntoAFolderThatLostItsDatabase)
{
    test::addInvoice(books, {.casfa = 100});
    backUp();
    // Nothing here creates the folder "empty" or a database in it. The count 1 is right because
    // the backup was made with volume size 0.
    restoreBackupSet(station, set.path(), 1, files / "empty");
    Books restored(zq, files / "empty");
    EXPECT_TRUE(contentOf(restored) == contentOf(books));
}

TEST_F(BackupSet, TakenWhileAnotherStationPostsRestoresToSoundBooks)
{
    test::useUsualSetting(books);
    // Makes the backup last longer, so that postings fall into it.
    test::addBulk(books, 300'000);
    std::atomic<int> posted = 0;
    std::jthread poster([&](const std::stop_token& stop) {
        test::Workstation second(*this);
        for (; !stop.stop_requested(); ++posted) {
            postReceipt(second.books);
            std::this_thread::yield();
        }
    });
    std::array<test::TempFolder, 3> sets;
    for (const auto& each : sets) {
        // Waits for at least one more finished posting before each backup, as the counter rises
        // only after `postReceipt` returns. Each set therefore holds more journal lines than the
        // one before, which the strict comparison below relies on.
        for (const int before = posted; posted == before;)
            std::this_thread::yield();
        writeBackupSet(station, books.folder, each.path(), 0);
    }
    // The poster must have ended before the restores begin; a posting between a restore and its
    // check would change the counts.
    poster.request_stop();
    poster.join();

    qint64 lines = 0;
    for (const auto& each : sets) {
        restoreBackupSet(station, each.path(), 1, books.folder);
        EXPECT_EQ(test::faultsOf(books), test::noFaults);
        EXPECT_GT(books.hlaknif.count(), lines);
        lines = books.hlaknif.count();
    }
}

TEST(Security, KeepsRightsPerUserAndApplication)
{
    test::Company company;
    security sales(company.books, "P_ORVENT");
    const QString own = company.books.uzivatel.row().p_obrix;
    // `find` chooses the user whose rights the later calls read and write, and tells whether there
    // is one; user 9 does not exist.
    EXPECT_FALSE(sales.find(9));
    ASSERT_TRUE(sales.find(1));
    sales.save_to_memo({true, false, true});
    // Three rights were saved and four are asked for: those never saved read as false. The same
    // goes for user 2, who has none saved.
    EXPECT_THAT(sales.restore_from_memo(4), ElementsAre(true, false, true, false));
    sales.find(2);
    EXPECT_THAT(sales.restore_from_memo(1), ElementsAre(false));

    sales.clear_memo_all();
    sales.find(1);
    EXPECT_THAT(sales.restore_from_memo(1), ElementsAre(false));
    // Neither saving nor clearing under P_ORVENT may change the rights that the same user has in
    // the other application's column.
    EXPECT_EQ(company.books.uzivatel.row().p_obrix, own);
}

} // namespace
} // namespace obrix::admin

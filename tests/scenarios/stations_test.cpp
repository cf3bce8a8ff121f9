#include "admin/rules/data_files.h"
#include "framework/store/scratch_folder.h"
#include "support/books/checker.h"
#include "support/core/files.h"
#include "support/sample/sample_books.h"
#include "support/sample/stations.h"

namespace obrix {
namespace {

/// The sample year's December, into which stations of their own processes write.
struct Stations : testing::Test, test::Company {
    Stations()
    {
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh);
    }

    void expectSoundBooks(const test::Confirmed& confirmed)
    {
        EXPECT_EQ(test::lostOrDoubled(books, confirmed), test::noFaults);
        EXPECT_EQ(test::faultsOf(books), test::noFaults);
        for (const QString& id : confirmed.undone)
            EXPECT_FALSE(books.platby.find(Platby::Id == id).value().zrupl) << qPrintable(id);
    }
};

TEST_F(Stations, EnterPairUndoImportIssueAndOrderAtOnce)
{
    const test::Confirmed confirmed = test::runStations(startFolder.path(), "CIS", 4, 25, 11);
    EXPECT_GT(confirmed.documents(), 60);
    EXPECT_GT(confirmed.bank.size(), 0);
    EXPECT_GT(confirmed.invoices.size(), 0);
    EXPECT_GT(confirmed.ordered.size(), 0);
    // The items of the statement files that the stations wrote for themselves.
    EXPECT_GT(books.platby.where(startsWith(Platby::Adrpl, "V")).count(), 0);
    expectSoundBooks(confirmed);
}

TEST_F(Stations, OnAFullDiskStoreWholeDocumentsOrNothing)
{
    const test::Confirmed confirmed = test::runStations(startFolder.path(), "CIS", 2, 150, 23, true);
    EXPECT_GT(confirmed.fullDisk, 0);
    EXPECT_GT(confirmed.documents(), 0);
    expectSoundBooks(confirmed);
}

TEST_F(Stations, KilledWhileStoringLoseNothingConfirmed)
{
    const test::Confirmed confirmed = test::killStations(startFolder.path(), "CIS", 12, 400, 5);
    EXPECT_GT(confirmed.documents(), 0);
    expectSoundBooks(confirmed);
}

/// A dozen kills of each kind of work: each must have cut some work short and let some be finished.
TEST_F(Stations, KilledAtAnyWorkLeaveWholeBooks)
{
    // The system's temporary folder of these stations alone, which they inherit.
    const test::SystemTempFolder system;
    for (const test::KillKind& kind : test::killKinds) {
        SCOPED_TRACE(kind.name);
        const test::KillRun run = kind.kill(station, 12, 40);
        EXPECT_EQ(run.faults, test::noFaults);
        EXPECT_GE(run.kills, 12);
        EXPECT_EQ(run.survived, run.kills);
        EXPECT_GT(run.cut, 0);
        EXPECT_GT(run.finished, 0);
    }
    // The next station to start removes what the killed ones were working on.
    admin::removeAbandonedScratchFolders(station);
    removeAbandonedScratchFolders();
    EXPECT_THAT(QDir(station.path("temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), testing::IsEmpty());
    // The database engine's own temporary files are unlinked as soon as they are made, and one killed in between
    // leaves its file behind: those are not the program's to remove.
    QStringList left = QDir(system.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.removeIf([](const QString& name) { return name.startsWith(u"etilqs_"); });
    EXPECT_THAT(left, testing::IsEmpty());
}

} // namespace
} // namespace obrix

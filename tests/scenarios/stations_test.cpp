#include "support/books/checker.h"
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

TEST_F(Stations, EnterPairAndUndoAtOnce)
{
    const test::Confirmed confirmed = test::runStations(startFolder.path(), "CIS", 4, 25, 11);
    EXPECT_GT(confirmed.documents(), 60);
    EXPECT_GT(confirmed.bank.size(), 0);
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

} // namespace
} // namespace obrix

/*
 * Exercises the bookkeeping that keeps an import from loading the same bytes twice. Fingerprints
 * first wait under the name of a buffer; takeWaiting turns that buffer's into taken ones,
 * forgetWaiting drops them, and takeFile records a file in one call. Lookups go by fingerprint in
 * the current books and, once dcknihas names a folder, in last year's books too. The later tests
 * cover two stations, a foreign firm's folder and damaged books.
 */
#include "posting/rules/taken_files.h"
#include "support/books/company.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::posting {
namespace {

struct TakenFiles : testing::Test, test::Company {
    // Holds the fingerprint, not the content. Tests pass it under several file names.
    const QString bytes = fingerprintOf("1;2;3");
};

TEST_F(TakenFiles, BytesCountAsTakenOnceTheirRowsAreStored)
{
    // Pins the text form as 64 lower-case hex digits. A changed form would no longer match records
    // already stored.
    EXPECT_EQ(fingerprintOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(takenFiles(books).exists());
    refuseTakenBefore(books, "a.txt", bytes);

    recordWaiting(books, "DOKLAD2", "a.txt", {bytes});
    // Waiting alone must not refuse: the same call passes before and after recordWaiting.
    refuseTakenBefore(books, "a.txt", bytes);
    // What waits in another buffer is not taken with this one.
    recordWaiting(books, "FAKTURYN", "b.txt", {fingerprintOf("b")});
    takeWaiting(books, "DOKLAD2");
    // The other name shows that only the content is matched. The message carries the name just
    // offered and the day of the first taking.
    EXPECT_EQ(test::refusalOf([&] { refuseTakenBefore(books, "kopie.txt", bytes); }),
              "Soubor kopie.txt byl již načten 15.03.2012. Import nebyl proveden");
    EXPECT_FALSE(takenBefore(books, fingerprintOf("b")));

    // Taking an emptied buffer is no error and takes nothing.
    forgetWaiting(books, "FAKTURYN");
    takeWaiting(books, "FAKTURYN");
    EXPECT_FALSE(takenBefore(books, fingerprintOf("b")));
}

TEST(RowFingerprints, StayAsTheRecordsOfFilesTakenBeforeHoldThem)
{
    // The records of files taken before hold these: another value would let such a file be taken twice.
    RowChain chain;
    chain.add("a;1");
    EXPECT_EQ(chain.rowFingerprint(), "20653dea4c6971e346926333b7d8e3b121bf1c407566e5112553b0b36e1c389c");
    // The same row again gives another print, so a row's print depends on what the chain already
    // holds and repeated rows stay distinct.
    chain.add("a;1");
    EXPECT_EQ(chain.rowFingerprint(), "467bda5694fb43c26faffe3a9f193bb3b1aa1814516db98f83a5277a9d6a8ed1");
    EXPECT_EQ(chain.fingerprint(), "e2ca53472b532df8b9db91f67ef1df893360bdcf616437e3f7a2026ffe2bb503");
    RowPrints rows;
    EXPECT_EQ(rows.add("b;2").toHex(), "d7e66eaeb98298ea3f7ec9d84fb55f52b7a39443ac4e83d14256ff5876c0df56");
}

TEST_F(TakenFiles, TheSecondStationToStoreTheSameBytesIsRefused)
{
    test::Workstation other(*this);
    recordWaiting(books, "DOKLAD2", "a.txt", {bytes});
    // Both stations may wait with the same bytes; the conflict is settled in takeWaiting, where
    // the second one loses.
    recordWaiting(other.books, "FAKTURYN", "a.txt", {bytes});
    takeWaiting(books, "DOKLAD2");
    EXPECT_THAT(test::refusalOf([&] { takeWaiting(other.books, "FAKTURYN"); }).toStdString(),
                testing::HasSubstr("byl již načten"));
}

TEST_F(TakenFiles, WhatLastYearTookCountsAsTakenInTheNewYear)
{
    // A file of late December, taken in last year's folder before the new year's was made without that record.
    const QString lastYearFolder = addFolder("R2011");
    {
        Books lastYear{zq, lastYearFolder};
        // The day is stored with the record and comes back in the refusal below, so it is set
        // before the taking and put back afterwards.
        station.datum = QDate(2011, 12, 30);
        takeFile(lastYear, "prosinec.txt", bytes);
        station.datum = QDate(2012, 3, 15);
    }
    // Without dcknihas there is no way to last year's folder, so its record is not seen yet.
    EXPECT_FALSE(takenBefore(books, bytes));

    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    EXPECT_TRUE(takenFingerprints(books).contains(bytes));
    EXPECT_EQ(test::refusalOf([&] { takeFile(books, "prosinec.txt", bytes); }),
              "Soubor prosinec.txt byl již načten 30.12.2011. Import nebyl proveden");
    recordWaiting(books, "DOKLAD2", "prosinec.txt", {bytes});
    EXPECT_THAT(test::refusalOf([&] { takeWaiting(books, "DOKLAD2"); }).toStdString(),
                testing::HasSubstr("byl již načten 30.12.2011"));
    // Nothing of it was written here, nor anything in last year's folder.
    EXPECT_FALSE(takenFiles(books).where(TakenFile::Prijato).exists());

    // Another file is taken as before.
    takeFile(books, "leden.txt", fingerprintOf("4;5;6"));
    EXPECT_TRUE(takenBefore(books, fingerprintOf("4;5;6")));
}

TEST_F(TakenFiles, WhatAnotherFirmTookInTheFolderNamedAsLastYearsCountsForNothing)
{
    const QString lastYearFolder = addFolder("R2011");
    {
        Books lastYear{zq, lastYearFolder};
        takeFile(lastYear, "prosinec.txt", bytes);
        // Both dico and dna1 will differ from the current books, so the test does not tell which
        // of them decides.
        lastYear.dod.edit([](Dod& company) {
            company.dico = 11111111;
            company.dna1 = "Jiná firma s.r.o.";
        });
    }
    books.dod.edit([](Dod& company) {
        company.dcknihas = "R2011";
        company.dico = 22222222;
        company.dna1 = "Naše firma s.r.o.";
    });
    EXPECT_FALSE(takenBefore(books, bytes));
    takeFile(books, "prosinec.txt", bytes);
    EXPECT_TRUE(takenBefore(books, bytes));
}

TEST_F(TakenFiles, LastYearsDamagedBooksLeaveTheImportAsItWas)
{
    const QString lastYearFolder = addFolder("R2011");
    QFile database(lastYearFolder + "/obrix.db");
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    // The file is there but is no database, so the lookup must treat it as holding no record
    // instead of failing the import.
    database.write(QByteArray(8192, 'x'));
    database.close();
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    EXPECT_FALSE(takenBefore(books, bytes));
    takeFile(books, "leden.txt", bytes);
    EXPECT_TRUE(takenFingerprints(books).contains(bytes));
}

} // namespace
} // namespace obrix::posting

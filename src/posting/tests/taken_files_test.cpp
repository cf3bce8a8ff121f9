#include "posting/rules/taken_files.h"
#include "support/books/company.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::posting {
namespace {

struct TakenFiles : testing::Test, test::Company {
    const QString bytes = fingerprintOf("1;2;3");
};

TEST_F(TakenFiles, BytesCountAsTakenOnceTheirRowsAreStored)
{
    EXPECT_EQ(fingerprintOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(takenFiles(books).exists());
    refuseTakenBefore(books, "a.txt", bytes);

    recordWaiting(books, "DOKLAD2", "a.txt", {bytes});
    refuseTakenBefore(books, "a.txt", bytes);
    // What waits in another buffer is not taken with this one.
    recordWaiting(books, "FAKTURYN", "b.txt", {fingerprintOf("b")});
    takeWaiting(books, "DOKLAD2");
    EXPECT_EQ(test::refusalOf([&] { refuseTakenBefore(books, "kopie.txt", bytes); }),
              "Soubor kopie.txt byl již načten 15.03.2012. Import nebyl proveden");
    EXPECT_FALSE(takenBefore(books, fingerprintOf("b")));

    forgetWaiting(books, "FAKTURYN");
    takeWaiting(books, "FAKTURYN");
    EXPECT_FALSE(takenBefore(books, fingerprintOf("b")));
}

TEST_F(TakenFiles, TheSecondStationToStoreTheSameBytesIsRefused)
{
    test::Workstation other(*this);
    recordWaiting(books, "DOKLAD2", "a.txt", {bytes});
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
        station.datum = QDate(2011, 12, 30);
        takeFile(lastYear, "prosinec.txt", bytes);
        station.datum = QDate(2012, 3, 15);
    }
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
    database.write(QByteArray(8192, 'x'));
    database.close();
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    EXPECT_FALSE(takenBefore(books, bytes));
    takeFile(books, "leden.txt", bytes);
    EXPECT_TRUE(takenFingerprints(books).contains(bytes));
}

} // namespace
} // namespace obrix::posting

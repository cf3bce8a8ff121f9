/*
 * Checks what comes out of a company's settings rows: aligned periods, the shape of account
 * numbers and the FTP password. Each test writes a row and reads the result from the books or the
 * station.
 */
#include "framework/data/ftp_password.h"
#include "framework/formats/secrets.h"
#include "support/books/company.h"

#include <gtest/gtest.h>

namespace obrix {
namespace {

struct CompanySettingsTest : testing::Test, test::Company {};

TEST_F(CompanySettingsTest, AlignsThePeriods)
{
    // Of the four closing periods set here 201402 is the earliest, and `dobd` must take it.
    configure([](Dod& dod) {
        dod.dobdp = Period(201405);
        dod.dobdb = dod.dobdo = Period(201403);
        dod.dobdd = Period(201402);
        dod.dobdb_por = Period(201406);
        dod.dobdu1 = Period(201307);
        dod.dobdu2 = Period(201406);
        dod.dobds1 = {};
    });
    const Dod dod = books.dod.row();
    EXPECT_EQ(dod.dobd, Period(201402));
    EXPECT_EQ(dod.dobdp_por, Period(201405));
    EXPECT_EQ(dod.dobdb_por, Period(201406));
    // The period before the fiscal year was left blank and becomes the twelve months before
    // 201307.
    EXPECT_EQ(std::pair(dod.dobds1, dod.dobds2), std::pair(Period(201207), Period(201306)));
    EXPECT_EQ(station.urokp, Period(201300));
}

TEST_F(CompanySettingsTest, DerivesTheShapeOfAccounts)
{
    configure([](Dod& dod) { dod.dpau = 5; });
    // Five analytic digits give the divisor 10^5 and, two digits further, 10^7; the mask has 3 + 5
    // nines.
    EXPECT_EQ(std::tie(station.cfksu, station.cfktr, station.cfpic), std::tuple(100000, 10000000, "99999999"));
    configure([](Dod& dod) { dod.dpau = 7; });
    // Seven digits are not accepted, and the shape falls back to two.
    EXPECT_EQ(std::tie(station.cfpau, station.cfksu, station.cfpic), std::tuple(2, 100, "99999"));
}

TEST_F(CompanySettingsTest, KeepsTheFtpPasswordEncrypted)
{
    books.dodn.edit([](Dodn& row) { row.ftp_psw = "žluťoučký"; });
    EXPECT_EQ(ftpPassword(books), "žluťoučký");

    protectFtpPassword(books);
    // The second call must leave the encrypted value alone, or the password could not be read back
    // below.
    protectFtpPassword(books);
    EXPECT_FALSE(books.dodn.row().ftp_psw.contains("žluť"));
    EXPECT_THROW(setFtpPassword(books, QString(200, 'x')), Refusal);
    test::Workstation second(*this);
    EXPECT_EQ(ftpPassword(second.books), "žluťoučký");

    // Without the key file the password reads as empty and nothing is thrown.
    QFile::remove(books.folder + "/" + formats::keyFileName.toString());
    EXPECT_EQ(ftpPassword(books), "");
}

} // namespace
} // namespace obrix

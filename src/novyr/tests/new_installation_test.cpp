/*
 * Carries a company from the old year's installation into the new one, on folders on disk and
 * without showing a form. The fixture sets up the old year's folder and a second station for the
 * new year. A test turns its options into a pair of folders with checkedFolders, then passes that
 * pair to preview, repairStructures and transfer, in this order where it uses them. The first
 * tests read the result back through Books or the store; the later ones make a step refuse or
 * leave it nothing to do, then check that the new folder has gained no files.
 */
#include "framework/data/books.h"
#include "framework/formats/dbf.h"
#include "framework/platform/termination.h"
#include "novyr/program.h"
#include "novyr/rules/run.h"
#include "support/books/company.h"
#include "support/core/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <csignal>
#include <gmock/gmock.h>

namespace obrix::novyr {
namespace {

/// The installation of 2012 beside that of 2011, as a user lays them out: its CIS still empty.
class NewInstallation : public testing::Test, public test::Company {
protected:
    // Members are built in the order of their declaration, after the base that supplies clock and
    // startFolder. So user must stay above year, and year above yearZq. The old folder also exists
    // before this body runs, and startUp waits until the new start folder has been made.
    NewInstallation() : year(clock, user, "A", startFolder / "ob2012w")
    {
        QDir().mkpath(startFolder / "ob2012w");
        year.store.skipDiskSyncInTemporaryFolders();
        startUp(year);
    }

    test::Recorder user;
    Station year;
    Zq yearZq{year};
    const QString oldFolder = addFolder("OB2011W/Cis");
};

TEST_F(NewInstallation, TakesTheOldYearFoundInAnyLetterCase)
{
    EXPECT_TRUE(QFileInfo(year.startFolder + "/PRAC").isDir());
    const Options options = Options::of(turnOfYear(defaultNewYear));
    const Folders folders = checkedFolders(year, options);
    // The folder on disk is OB2011W/Cis, and the resolved path must carry that spelling, whatever
    // case the option uses.
    EXPECT_EQ(folders.old, oldFolder);
    EXPECT_EQ(folders.fresh, year.startFolder + "/CIS");

    // The new folder becomes the station's company before the steps run, so the session and the
    // tables being filled belong to the same year.
    year.useCompany(folders.fresh);
    const Preview seen = preview(yearZq, options, folders);
    EXPECT_TRUE(seen.missingTables.isEmpty()) << seen.missingTables.join('\n').toStdString();
    repairStructures(yearZq, folders);
    transfer(yearZq, options, folders,
             {.windowTitle = "Firma 2012", .previousYear = previousYearSetting(year, options.oldFolder)});

    Books fresh(yearZq, folders.fresh);
    // The setting is stored relative to the start folder of the new year, in the spelling found on
    // disk and with a closing slash.
    EXPECT_EQ(fresh.dod.row().dcknihas, "../OB2011W/Cis/");
    EXPECT_EQ(fresh.dod.row().fmtext, "Firma 2012");
    EXPECT_EQ(fresh.pokl.count(), Books(yearZq, oldFolder).pokl.count());
    EXPECT_TRUE(user.errors.empty());
    // Its repairs are the transfer's own steps, not administration of the company.
    EXPECT_FALSE(fresh.use<Akce>("AKCE").exists());
}

TEST_F(NewInstallation, ReadsAnOlderLayoutAndDbfFilesByFieldName)
{
    // With the table gone from the old database, STR.DBF is the one place the centre can come
    // from.
    station.store.drop(oldFolder, "STR");
    formats::DbfWriter centres(oldFolder + "/STR.DBF", {{.name = "SCIS", .type = FieldType::Number, .width = 3},
                                                        {.name = "SNAZ", .width = 30},
                                                        {.name = "ZRUSENO", .width = 5}});
    const std::vector<Value> row{Value(7), Value("Výroba a sklad hotových výrobků"), Value("ano")};
    centres.append(row);
    centres.commit();
    // Both files are read after the setup has finished changing them, so the comparison at the end
    // covers just what the preview, the repair and the transfer do.
    const QByteArray file = test::readFile(oldFolder + "/STR.DBF");
    const QByteArray database = test::readFile(oldFolder + "/" + Store::databaseFileName);

    Options options = Options::of(turnOfYear(defaultNewYear));
    // Leaves the code lists as the data to carry over, so no documents are needed in the old year.
    options.cash = options.bank = options.invoices = false;
    const Folders folders = checkedFolders(year, options);
    year.useCompany(folders.fresh);
    preview(yearZq, options, folders);
    repairStructures(yearZq, folders);
    transfer(yearZq, options, folders, {.previousYear = "../ob2011w/cis/"});

    const auto rows = Books(yearZq, folders.fresh).str.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].scis, 7);
    // The name arrives cut to 20 characters: "Výroba a sklad " takes 15 and "hotov" the remaining
    // 5. The longer text is shortened, not refused.
    EXPECT_EQ(rows[0].snaz, "Výroba a sklad hotov");
    EXPECT_EQ(test::readFile(oldFolder + "/STR.DBF"), file);
    EXPECT_EQ(test::readFile(oldFolder + "/" + Store::databaseFileName), database);
}

TEST_F(NewInstallation, RepairsTheUsersOfTheNewFolderWhereTheOldYearHasItsOwn)
{
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.newFolder = "NOVY";
    const Folders folders = checkedFolders(year, options);
    const auto users = [&](const QString& folder) { return year.store.exists(folder, "UZIVATEL"); };
    ASSERT_TRUE(users(oldFolder));
    // This half has to come first: it expects no users table in the common folder, and the second
    // half creates one there.
    repairStructures(yearZq, folders);
    EXPECT_TRUE(users(folders.fresh));
    EXPECT_FALSE(users(year.commonFolder()));
    // Repairing another folder leaves the station's own company as it was.
    EXPECT_EQ(year.ccfcis, "CIS");

    // Without them the installation's users table is repaired, and the new folder gets none.
    station.store.drop(oldFolder, "UZIVATEL");
    // A second folder is needed because NOVY already holds a users table from the first repair.
    options.newFolder = "NOVY2";
    repairStructures(yearZq, checkedFolders(year, options));
    EXPECT_FALSE(users(year.startFolder + "/NOVY2"));
    EXPECT_TRUE(users(year.commonFolder()));
}

TEST_F(NewInstallation, WritesNothingOnceTheDesktopSessionHasEnded)
{
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.newFolder = "NOVY";
    const Folders folders = checkedFolders(year, options);
    platform::quitOnTermination();
    // As when the application goes: the signal's handling is the process's own again.
    const auto restore = qScopeGuard([] { qDeleteAll(qApp->findChildren<QSocketNotifier*>()); });
    // The handler must be installed by now, as SIGTERM would otherwise end the test process. raise
    // returns after the handler has run, and the test turns no event loop before the next call.
    std::raise(SIGTERM);
    EXPECT_THROW(repairStructures(yearZq, folders), ProgramEnd);
    // Nor does the transfer make the tables that it would fill.
    EXPECT_THROW(transfer(yearZq, options, folders, {.previousYear = "../ob2011w/cis/"}), ProgramEnd);
    // QDir lists a folder that does not exist as empty, so this holds whether or not NOVY itself
    // was made.
    EXPECT_THAT(QDir(folders.fresh).entryList(QDir::Files), testing::IsEmpty());
}

TEST_F(NewInstallation, WritesNothingWithEveryOptionOff)
{
    const Options options{.structures = false,
                          .codeLists = false,
                          .cash = false,
                          .bank = false,
                          .invoices = false,
                          .oldFolder = "../ob2011w/cis",
                          .firstPeriod = Period(201201)};
    const Folders folders = checkedFolders(year, options);
    // With nothing chosen, no table is needed from the old year, so none can be reported missing.
    EXPECT_TRUE(preview(yearZq, options, folders).missingTables.isEmpty());
    transfer(yearZq, options, folders, {});
    EXPECT_EQ(QDir(folders.fresh).entryList(QDir::Files), QStringList());
}

TEST_F(NewInstallation, WritesNothingIntoAYearItDoesNotKnow)
{
    // The first period typed decides the year, and with it the first numbers and the rates.
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.lastPeriod = Period(201212);
    options.firstPeriod = Period(201301);
    // The folders pass their check, so the refusal below comes from the transfer itself.
    const Folders folders = checkedFolders(year, options);
    try {
        transfer(yearZq, options, folders, {});
        // Reached when nothing was thrown. An exception of another type passes the handler and
        // fails the test as well.
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Převod do roku 2013 program nezná.");
    }
    EXPECT_EQ(QDir(folders.fresh).entryList(QDir::Files), QStringList());
}

TEST_F(NewInstallation, WritesNothingWhenTheOldYearIsDamaged)
{
    const Options options = Options::of(turnOfYear(defaultNewYear));
    const Folders folders = checkedFolders(year, options);
    QFile database(oldFolder + "/" + Store::databaseFileName);
    ASSERT_TRUE(database.open(QIODevice::ReadWrite));
    // A third of the file keeps its beginning but loses the rest, which differs from a database
    // that is missing or empty. It is closed before the preview so that the shortened file is what
    // gets opened.
    database.resize(database.size() / 3);
    database.close();

    EXPECT_THROW(preview(yearZq, options, folders), std::exception);
    // The preview fails before a database appears in the new folder, so a failed attempt leaves
    // nothing there to be mistaken for a started year.
    EXPECT_FALSE(QFileInfo::exists(folders.fresh + "/" + Store::databaseFileName));
}

} // namespace
} // namespace obrix::novyr

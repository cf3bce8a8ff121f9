#include "admin/commands.h"
#include "admin/forms/exchange.h"
#include "admin/forms/packing_window.h"
#include "admin/rules/exchange.h"
#include "admin/tests/backup_fixture.h"
#include "framework/data/ftp_password.h"
#include "framework/data/tables/system.table.h"
#include "framework/formats/cab.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/values/text.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/ftp_server.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QDialog>

#include <atomic>
#include <exception>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace obrix::admin {
namespace {

using namespace testing;
using test::filesIn;

const QByteArray note = QByteArray("Soubor: obrix_zal_1.cab\rZ\xE1loha ze dne 05.03.2012 \xE8"
                                   "as: 14:05:09.");

/// A branch that sends its books to the folder centrala of a loopback server.
struct Exchange : test::FormTest {
    Exchange()
    {
        clock.time = QDateTime(QDate(2012, 3, 5), QTime(14, 5, 9));
        station.ftpPort = server.port();
        QDir(server.root()).mkpath("centrala");
        books.dodn.edit([&](Dodn& row) {
            row.ftp_ano = true;
            row.ftp_srv = "127.0.0.1";
            row.ftp_usr = server.user();
            row.ftp_fld = "centrala";
        });
        setFtpPassword(books, server.password());
    }

    test::User& run(const QString& command)
    {
        Commands commands;
        addCommands(commands);
        return user.start([this, action = commands.at(command)] { action(books); });
    }

    test::User& fetch(const QString& importFolder)
    {
        books.dodn.edit([&](Dodn& row) { row.imp_fld = importFolder; });
        return user.start([this] { fetched = ximport(books, "IMP_1\\"); });
    }

    test::FtpServer server;
    bool fetched = false;
};

TEST_F(Exchange, SendsTheNoteAndTheWholeFolder)
{
    test::addInvoice(books, {.casfa = 1000});
    station.store.create(station.commonFolder(), "PRIHLASENI", Prihlaseni::structure().fields());
    Table<Prihlaseni> registry(station.store.table({station.commonFolder()}, "PRIHLASENI"));
    registry.append({.stanice = "JINA # Novák"});

    run("xexport").ok("Data byla odeslána.").finish();
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
    EXPECT_EQ(test::readFile(server / "centrala/obrix_zal.txt"), note);
    EXPECT_EQ(note.size(), 63);
    test::runProgram("cabextract", {"-t", server / "centrala/obrix_zal_1.cab"});
    EXPECT_THAT(registry.rows(), Each(testing::Field(&Prihlaseni::stanice, QString())));

    // The password went to the server, which took the login, and stands nowhere in the clear.
    EXPECT_FALSE(test::anyFileHolds(startFolder.path(), server.password().toUtf8()));
    EXPECT_FALSE(test::anyFileHolds(startFolder.path(), formats::encode(server.password())));

    // An archive that the server refuses takes the new note off it again: it would describe the earlier archive.
    server.refuse("obrix_zal_1.cab");
    run("xexport").ok("Odeslání skončilo s chybou - nepodařilo se odeslat soubor OBRIX_ZAL.CAB.").finish();
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix_zal_1.cab"));

    // Without the folder on the server nothing goes, and the note is named.
    QDir(server / "centrala").removeRecursively();
    run("xexport").ok("Odeslání skončilo s chybou - nepodařilo se odeslat soubor OBRIX_ZAL.TXT.").finish();
    EXPECT_THAT(server.files(), IsEmpty());

    setFtpPassword(books, "jiné");
    run("xexport").ok("Nepodařilo se provést spojení s FTP serverem !!!").finish();
}

// A note and an archive of another case left in the folder of the archives by an earlier installation do not lend the
// sent ones their names, under which the receiver would not find them, nor keep the note from being taken off again
// when the archive fails.
TEST_F(Exchange, SendsThePairUnderItsOwnNames)
{
    QDir().mkpath(station.path("ZALOHA_AUT"));
    formats::writeBytes(station.path("ZALOHA_AUT") + "/OBRIX_ZAL.TXT", "stará");
    formats::writeBytes(station.path("ZALOHA_AUT") + "/OBRIX_ZAL_1.CAB", "starý");
    run("xexport").ok("Data byla odeslána.").finish();
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
    EXPECT_EQ(test::readFile(server / "centrala/obrix_zal.txt"), note);
    test::runProgram("cabextract", {"-t", server / "centrala/obrix_zal_1.cab"});
    // The pair is kept among the archives as well.
    EXPECT_EQ(test::readFile(station.path("ZALOHA_AUT/obrix_zal_1.cab")),
              test::readFile(server / "centrala/obrix_zal_1.cab"));
    EXPECT_EQ(test::readFile(station.path("ZALOHA_AUT/obrix_zal.txt")), note);

    server.refuse("obrix_zal_1.cab");
    run("xexport").ok("Odeslání skončilo s chybou - nepodařilo se odeslat soubor OBRIX_ZAL.CAB.").finish();
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix_zal_1.cab"));
}

// A send that was stopped while its archive travelled left it on the server under its hidden name: the next send takes
// it away.
TEST_F(Exchange, TakesAwayTheHalfSentArchiveOfAStoppedSend)
{
    formats::writeBytes(server / "centrala/.obrix_zal_1.cab.k3.part", "půl archivu");
    const QString notes = station.path("ftp_zbytky");
    QDir().mkpath(notes);
    formats::writeBytes(notes + "/k3.left", ("F\t127.0.0.1:" + QString::number(server.port()) + ":" + server.user() +
                                             "\tcentrala\t.obrix_zal_1.cab.k3.part\n")
                                                .toUtf8());
    formats::writeBytes(notes + "/k3.lock", {});
    run("xexport").ok("Data byla odeslána.").finish();
    EXPECT_THAT(QDir(server / "centrala").entryList(QDir::Files | QDir::Hidden),
                ElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
    EXPECT_THAT(QDir(notes).entryList(QDir::Files), IsEmpty());
}

// A file where the folder of the archives should be: nothing can be packed, and nothing goes.
TEST_F(Exchange, APackThatCannotBeMadeIsNotSent)
{
    formats::writeBytes(station.path("ZALOHA_AUT"), "soubor");
    EXPECT_THAT(run("xexport").message().toStdString(), StartsWith("Chyba při komprimaci - záloha nebyla vytvořena !"));
    user.ok("Chyba při komprimaci").ok("Odeslání se nezdařilo.").finish();
    EXPECT_THAT(server.files("centrala"), IsEmpty());
}

/// Runs an action once, when the first window of a kind is shown.
template <class Window>
struct WhenShown : QObject {
    explicit WhenShown(std::function<void()> action) : action(std::move(action)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dynamic_cast<Window*>(object) && action)
            std::exchange(action, {})();
        return false;
    }
    std::function<void()> action;
};

/// Runs an action once the first packing window is gone, which is once its archive is whole.
struct WhenPacked : QObject {
    explicit WhenPacked(std::function<void()> action) : action(std::move(action)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dynamic_cast<fm_zalp*>(object) && action)
            connect(object, &QObject::destroyed, this, std::exchange(action, {}));
        return false;
    }
    std::function<void()> action;
};

// Another copy of the program at this station, in another company, sends its books in the same moment: its pair takes
// the place of this one's among the archives once this one is packed, and this one still sends its own.
TEST_F(Exchange, SendsItsOwnPairAlsoWhenAnotherCopyPacksOneMeanwhile)
{
    const WhenPacked other([&] {
        formats::writeBytes(station.path("ZALOHA_AUT/obrix_zal_1.cab"), "jiná firma");
        formats::writeBytes(station.path("ZALOHA_AUT/obrix_zal.txt"), "jiná firma");
    });
    test::addInvoice(books, {.casfa = 1000});
    run("xexport").ok("Data byla odeslána.").finish();
    EXPECT_EQ(test::readFile(server / "centrala/obrix_zal.txt"), note);
    const test::TempFolder unpacked;
    test::runProgram("cabextract", {"-q", "-d", unpacked.path(), server / "centrala/obrix_zal_1.cab"});
    test::Workstation centre(*this);
    EXPECT_EQ(Books(centre.zq, unpacked.path(), Access::ReadOnly).faktury.count(), 1);
    EXPECT_THAT(filesIn(station.path("ZALOHA_AUT")), UnorderedElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
}

/// Runs an action once, when a progress window takes its title, which is as its work begins.
struct WhenProgressBegins : QObject {
    WhenProgressBegins(QString title, std::function<void()> action) : title(std::move(title)), action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange && object->objectName() == "progress" &&
            static_cast<QWidget*>(object)->windowTitle() == title && action)
            std::exchange(action, {})();
        return false;
    }
    QString title;
    std::function<void()> action;
};

// Another station that fetches a pack while the merge reads the import folder is refused, so that the merge reads one
// pack whole; once the merge is over the folder takes the next one.
TEST_F(Exchange, NoFetchSwapsThePackWhileTheMergeReadsIt)
{
    run("xexport").ok("Data byla odeslána.").finish();
    const QString archive = startFolder / "ZALOHA_AUT/obrix_zal_1.cab";
    const QString folder = startFolder / "pobocka";
    QDir().mkpath(folder);
    books.dodn.edit([](Dodn& row) { row.imp_fld = "pobocka"; });
    std::optional<bool> swapped;
    const WhenProgressBegins other("Import z další instalace", [&] {
        try {
            unpackExchangeArchive(archive, folder);
            swapped = true;
        } catch (const FileError&) {
            swapped = false;
        }
    });
    run("imp_vse").yes("Pokračovat v importu ?").yes("Obnovit data z této zálohy ?").ok("Pokladní doklady: 0");
    user.finish();
    EXPECT_EQ(swapped, false);
    EXPECT_NO_THROW(unpackExchangeArchive(archive, folder));
}

TEST_F(Exchange, SettingsLostDuringTheBackupLeadToTheFolderExport)
{
    const QString database = QDir(books.folder).filePath(Store::databaseFileName);
    const WhenShown<fm_zalp> damage([&] {
        test::runPython(
            "import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\nc.execute('DROP TABLE DODN')\nc.commit()",
            {database});
    });
    run("xexport").ok("Odeslání skončilo s chybou - nepodařilo se otevřít soubor DODN.DBF.");
    user.no("Exportovat data do složky POSL_DATA").ok("Export nebyl proveden.").finish();
    EXPECT_THAT(server.files("centrala"), IsEmpty());
}

TEST_F(Exchange, WithoutFtpCopiesNineTablesIntoABackupSet)
{
    books.dodn.edit([](Dodn& row) { row.ftp_ano = false; });
    test::addInvoice(books, {.casfa = 1000});
    const Faktury gone = test::addInvoice(books, {.casfa = 2000});
    books.faktury.remove(gone);

    run("xexport").no("Exportovat data do složky POSL_DATA").ok("Export nebyl proveden.").finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder / "POSL_DATA"));

    run("xexport").yes("a zabalit do složky POSLAT ?").click("O K").ok("Počet vytvořených souborů:").finish();
    QStringList tables;
    for (const QString& name : folderExportTables())
        tables << name + ".DBF";
    EXPECT_THAT(filesIn(startFolder / "POSL_DATA"), UnorderedElementsAreArray(tables));
    EXPECT_THAT(filesIn(startFolder / "POSLAT"), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
    const QString counts = test::runPython(R"(
import sys, dbfread
print(" ".join(str(len(dbfread.DBF(sys.argv[1] + "/" + name, encoding="cp1250"))) for name in sys.argv[2:]))
)",
                                           {startFolder / "POSL_DATA", "FAKTURY.DBF", "DRUFAKT.DBF"});
    EXPECT_EQ(counts.trimmed(), "1 " + QString::number(books.drufakt.count()));
}

TEST_F(Exchange, TheFolderExportWritesTheTablesAsTheirRowsRead)
{
    // The export writes record by record; the files are those of the whole table written at once.
    for (int line = 1; line <= 3; ++line)
        books.hlaknif.append({.obdobi = Period(201203),
                              .ucet = 31100 + line,
                              .md = Decimal::fromScaled(12345 * line, 2),
                              .pozn = QString("Řádek %1 žluťoučký").arg(line),
                              .dtyp = "FO",
                              .dintcis = line});
    books.hlaknif.remove(*books.hlaknif.find(Hlaknif::Dintcis == 2));
    writeFolderExport(books, startFolder / "export");
    for (const AnyTable& table : std::initializer_list<AnyTable>{books.hlaknif, books.drufakt}) {
        const QString name = table.name() + ".DBF";
        formats::writeDbf(startFolder / name, table.dataset());
        EXPECT_EQ(test::readFile(startFolder / ("export/" + name)), test::readFile(startFolder / name)) << name;
    }
    EXPECT_EQ(formats::DbfFile(startFolder / "export/HLAKNIF.DBF").size(), 2);
}

// A table that the books find in the second folder of the search path goes out as the books read it.
TEST_F(Exchange, TheFolderExportTakesEachTableFromTheFolderThatHoldsIt)
{
    const QString second = station.path("SPOL");
    station.store.create(second, "PREDKB", Predkb::structure().fields());
    Table<Predkb>(station.store.table({second}, "PREDKB")).append({.ucetpk = "19/0100", .nazevpk = "Telefon"});
    station.store.drop(books.folder, "PREDKB");
    station.useCompany(station.qccis, "SPOL");
    Books company(zq);
    test::addInvoice(company, {.casfa = 1000});

    writeFolderExport(company, startFolder / "export");
    EXPECT_EQ(formats::DbfFile(startFolder / "export/PREDKB.DBF").size(), 1);
    EXPECT_EQ(formats::DbfFile(startFolder / "export/FAKTURY.DBF").size(), 1);
}

// The export reads a copy of one moment: another station stores meanwhile without waiting, and its row is not taken.
TEST_F(Exchange, AnotherStationStoresWhileTheFolderExportWritesItsFiles)
{
    books.transaction([&] {
        for (int line = 1; line <= 20'000; ++line)
            books.hlaknif.append({.obdobi = Period(201203), .ucet = 31100, .md = 1, .dtyp = "FO", .dintcis = line});
    });
    test::Workstation second(*this);
    second.station.store.setPatience(std::chrono::milliseconds(0));
    const QString folder = startFolder / "export";
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::jthread exporter([&] {
        try {
            writeFolderExport(books, folder);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    while (!QFileInfo::exists(folder + "/POKL.DBF") && !done)
        std::this_thread::yield();
    ASSERT_FALSE(done && failure) << "the export failed before it wrote its first file";

    EXPECT_NO_THROW(second.books.predkb.append({.ucetpk = "19/0100", .nazevpk = "Telefon", .aucetpk = 51800}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/PLAFA.DBF")) << "the export should still be writing";
    exporter.join();
    EXPECT_EQ(formats::DbfFile(folder + "/HLAKNIF.DBF").size(), 20'000);
    EXPECT_EQ(formats::DbfFile(folder + "/PREDKB.DBF").size(), 0);
}

TEST_F(Exchange, FetchesThePackIntoTheImportFolderAlone)
{
    test::addInvoice(books, {.casfa = 1000});
    run("xexport").ok("Data byla odeslána.").finish();
    const QString shown =
        "Soubor: obrix_zal_1.cab\nZáloha ze dne 05.03.2012 čas: 14:05:09.\n\nObnovit data z této zálohy ?";

    fetch("").yes(shown).ok("Zadejte složku, kam se rozbalí data.").finish();
    fetch("chybi").yes(shown).ok("Složka pro rozbalení dat - chybi neexistuje.").finish();
    // The pair that came is kept together, though nothing could be unpacked.
    EXPECT_THAT(filesIn(startFolder / "IMP_1"), UnorderedElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
    EXPECT_EQ(test::readFile(startFolder / "IMP_1/obrix_zal_1.cab"),
              test::readFile(server / "centrala/obrix_zal_1.cab"));
    // Emptying the folder must never take books of this installation, nor the pack.
    for (const QString folder : {"CIS", ".", "IMP_1"})
        fetch(folder).yes(shown).ok("Složka pro rozbalení dat - " + folder + " nelze použít.").finish();
    EXPECT_FALSE(fetched);

    const QString unpacked = startFolder.write("pobocka/STARY.DBF", "stary");
    QFile::remove(startFolder / "IMP_1/obrix_zal_1.cab");
    fetch("pobocka").no(shown).finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder / "IMP_1/obrix_zal_1.cab"));
    EXPECT_TRUE(QFileInfo::exists(unpacked));

    fetch("pobocka").yes(shown).finish();
    EXPECT_TRUE(fetched);
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    // The pair came through a folder of this fetch's own, and is kept under its own names.
    EXPECT_THAT(filesIn(startFolder / "IMP_1"), UnorderedElementsAre("obrix_zal.txt", "obrix_zal_1.cab"));
    EXPECT_EQ(test::readFile(startFolder / "IMP_1/obrix_zal_1.cab"),
              test::readFile(server / "centrala/obrix_zal_1.cab"));
    test::Workstation centre(*this);
    Books branch(centre.zq, startFolder / "pobocka", Access::ReadOnly);
    EXPECT_EQ(branch.faktury.count(), 1);

    // A pack that cannot be unpacked, or holds no sound database, leaves the folder as it was.
    const QString before = test::contentOf(branch);
    const test::TempFolder bad;
    formats::packCab(bad / "bez", {bad.write("POKL.DBF", "x")}, {.ending = ".cab"});
    formats::packCab(bad / "vadna", {bad.write("obrix.db", "SQLite format 3 poškozená")}, {.ending = ".cab"});
    formats::writeBytes(bad / "prazdny_1.cab", "MSCF poškozený");
    for (const QString archive : {"bez_1.cab", "vadna_1.cab", "prazdny_1.cab"}) {
        formats::copyFile(bad / archive, server / "centrala/obrix_zal_1.cab");
        fetch("pobocka").yes(shown);
        EXPECT_THAT(user.message().toStdString(), StartsWith("Zálohu se nepodařilo rozbalit."))
            << archive.toStdString();
        if (archive == "bez_1.cab") {
            EXPECT_THAT(user.message().toStdString(), HasSubstr("neobsahuje databázi."));
        }
        user.ok("Zálohu se nepodařilo rozbalit.").finish();
        EXPECT_FALSE(fetched);
        EXPECT_EQ(test::contentOf(branch), before);
    }

    books.dodn.edit([](Dodn& row) { row.ftp_ano = false; });
    fetch("pobocka").ok("Stahování zálohy z internetu není povoleno.").finish();
}

TEST_F(Exchange, TakesNoMoreOfANoteThanANoteCanBeAndKeepsNoneOfIt)
{
    run("xexport").ok("Data byla odeslána.").finish();
    const QString question = "\n\nObnovit data z této zálohy ?";
    const QString notes = server / "centrala/obrix_zal.txt";
    // A note of the largest size and an empty one are shown as they are; without one nothing is fetched.
    for (const QByteArray& text : {QByteArray(largestNote, 'x'), QByteArray()}) {
        formats::writeBytes(notes, text);
        EXPECT_EQ(fetch("pobocka").message(), QString::fromLatin1(text) + question);
        user.no(question).finish();
    }
    QFile::remove(notes);
    fetch("pobocka").ok("Nestáhl se soubor OBRIX_ZAL.TXT.").finish();
    QDir(startFolder / "IMP_1").removeRecursively();

    formats::writeBytes(server / "centrala/obrix_zal.txt", QByteArray(largestNote + 1, 'x'));
    fetch("pobocka").ok("obrix_zal.txt: je příliš velký.").finish();
    EXPECT_FALSE(fetched);
    EXPECT_THAT(filesIn(startFolder / "IMP_1"), IsEmpty());
}

TEST_F(Exchange, NeverEmptiesASecondFolderOfTheCompaniesNorAnEarlierYear)
{
    run("xexport").ok("Data byla odeslána.").finish();
    const QString shown =
        "Soubor: obrix_zal_1.cab\nZáloha ze dne 05.03.2012 čas: 14:05:09.\n\nObnovit data z této zálohy ?";
    station.store.create(station.commonFolder(), "CESTY", Cesty::structure().fields());
    Table<Cesty>(station.store.table({station.commonFolder()}, "CESTY"))
        .append({.jednotka = "Beta", .cis = "BETA", .spol = "BETA_SPOL", .prac = "PRAC"});
    books.dod.edit([](Dod& row) {
        row.dcknihas = "LONI\\";
        row.dcroky = "2010" + padRight("PRED/LETY", 40) + "\r2009PREDLONI\r";
    });

    const QString kept = startFolder.write("BETA_SPOL/KNIHA.DBF", "kniha"),
                  lastYear = startFolder.write("LONI/KNIHA.DBF", "loni");
    QDir(startFolder.path()).mkpath("PRED/LETY");
    QDir(startFolder.path()).mkpath("PREDLONI");
    ASSERT_TRUE(QFile::link(startFolder / "BETA_SPOL", startFolder / "odkaz"));
    for (const QString folder : {"BETA_SPOL", "loni", "PRED/LETY", "PREDLONI", "odkaz"})
        fetch(folder).yes(shown).ok("Složka pro rozbalení dat - " + folder + " nelze použít.").finish();
    EXPECT_FALSE(fetched);
    EXPECT_EQ(test::readFile(kept), "kniha");
    EXPECT_EQ(test::readFile(lastYear), "loni");
}

TEST_F(Exchange, AnUnpackThatFailsHalfWayLeavesTheImportFolderAsItWas)
{
    const test::TempFolder pack;
    station.store.snapshot(books.folder, pack / Store::databaseFileName);
    const QString archive = formats::packCab(pack / "zal",
                                             {pack / Store::databaseFileName, pack.write("FAKTURY.DBF", "nove"),
                                              pack.write("POKL.DBF", "novy")},
                                             {.ending = ".cab"})
                                .front();
    const QString folder = startFolder / "pobocka";
    const QString old = startFolder.write("pobocka/STARY.DBF", "stary");
    startFolder.write("pobocka/JINE/ZUSTANE.TXT", "zustane");
    const QStringList beside = filesIn(startFolder.path());

    // A folder where a file of the pack should go stops it after the database is in.
    QDir(folder).mkdir("POKL.DBF");
    EXPECT_THROW(unpackExchangeArchive(archive, folder), FileError);
    EXPECT_THAT(filesIn(folder), UnorderedElementsAre("STARY.DBF", "JINE", "POKL.DBF"));
    EXPECT_EQ(test::readFile(old), "stary");
    EXPECT_EQ(filesIn(startFolder.path()), beside);

    QDir(folder).rmdir("POKL.DBF");
    unpackExchangeArchive(archive, folder);
    EXPECT_THAT(filesIn(folder), UnorderedElementsAre(Store::databaseFileName, "FAKTURY.DBF", "POKL.DBF", "JINE"));
    EXPECT_EQ(test::readFile(folder + "/POKL.DBF"), "novy");
    EXPECT_EQ(test::readFile(folder + "/JINE/ZUSTANE.TXT"), "zustane");
    EXPECT_EQ(filesIn(startFolder.path()), beside);
}

/// The folder's files with their contents, hidden ones too, and the entries beside it that belong to it.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents.insert(name, test::readFile(folder + u'/' + name));
    return contents;
}

TEST_F(Exchange, AStopAtAnyStepOfTheSwapLeavesTheOldFilesOrTheNewOnes)
{
    const test::TempFolder pack;
    station.store.snapshot(books.folder, pack / Store::databaseFileName);
    const QString archive =
        formats::packCab(pack / "zal", {pack / Store::databaseFileName, pack.write("POKL.DBF", "novy")},
                         {.ending = ".cab"})
            .front();
    const test::TempFolder parent;
    const QString folder = parent / "pobocka";
    parent.write("pobocka/STARY.DBF", "stary");
    parent.write("pobocka/POKL.DBF", "stary");
    parent.write("pobocka/.skryty", "skryty");
    parent.write("pobocka/JINE/ZUSTANE.TXT", "zustane");
    const QMap<QString, QByteArray> old = contentsOf(folder);
    QDir(parent.path()).mkdir("vzor");
    unpackExchangeArchive(archive, parent / "vzor");
    const QMap<QString, QByteArray> fresh = contentsOf(parent / "vzor");
    QDir(parent / "vzor").removeRecursively();
    QFile::remove(parent / ".vzor.lock");

    bool finished = false, gotNew = false;
    for (int stop = 1; !finished; ++stop) {
        SCOPED_TRACE(stop);
        const pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            try {
                unpackExchangeArchive(archive, folder, [&] {
                    if (++steps == stop)
                        _exit(0);
                });
            } catch (...) {
                _exit(2);
            }
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2);
        finished = WEXITSTATUS(status) == 1;

        settleExchangeFolder(folder);
        const QMap<QString, QByteArray> now = contentsOf(folder);
        EXPECT_TRUE(now == old || now == fresh) << QStringList(now.keys()).join(", ").toStdString();
        EXPECT_FALSE(gotNew && now == old) << "a swap that got through once is never undone";
        gotNew = gotNew || now == fresh;
        EXPECT_EQ(test::readFile(folder + "/JINE/ZUSTANE.TXT"), "zustane");
        EXPECT_THAT(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    UnorderedElementsAre("pobocka", ".pobocka.lock"));

        // Each round starts again from the old files.
        if (now == fresh) {
            for (const QString& name : fresh.keys())
                QFile::remove(folder + u'/' + name);
            for (const auto& [name, content] : old.asKeyValueRange())
                parent.write("pobocka/" + name, content);
        }
    }
    EXPECT_TRUE(gotNew);
}

} // namespace
} // namespace obrix::admin

/*
 * Checks how an offered program version is read, compared, fetched and shown. The first tests call
 * the parsing and comparing rules directly; the others run the aktual command against a local FTP
 * server whose folder the test fills. The login comes from zqftp.cfg in the station folder, which
 * the fixture writes with a readable password and the command later stores sealed. A fetched
 * obrix.id is kept under PRAC only when it is accepted as a version file.
 */
#include "admin/commands.h"
#include "admin/rules/update_check.h"
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "support/core/ftp_server.h"
#include "support/ui/user.h"

namespace obrix::admin {
namespace {

using namespace testing;

TEST(UpdateCheck, ComparesVersionsPartByPart)
{
    struct Case {
        const char* offered;
        qint64 number;
        bool newer;
    };
    // Each part weighs a thousand times the next, so 6.81 gives 6 * 1000000 + 81 * 1000 = 6081000.
    // Hence 6.9 is 6009000 and older than 6.80, an equal version is not newer, and an empty text
    // counts as 0.
    for (const auto& [offered, number, newer] :
         {Case{"6.81", 6'081'000, true}, Case{"6.80", 6'080'000, false}, Case{"6.9", 6'009'000, false},
          Case{"7", 7'000'000, true}, Case{"6.80.1", 6'080'001, true}, Case{"", 0, false}}) {
        EXPECT_EQ(trverze(offered), number) << offered;
        EXPECT_EQ(isNewer(offered, "6.80"), newer) << offered;
    }
}

TEST(UpdateCheck, ReadsTheFirstOfEachTag)
{
    // A file of lone CRs was one line: its date, time and size were lost and its version ran into them.
    const QString file = "<VERZE>6.81\r\n<DATUM>15.03.2012\r\n<CAS>10:00\r\nOpravy tisku\r\n"
                         "<X>pominuto\r\n<VELIKOST>4512000\r\n<VERZE>6.80\r\n<DATUM>1.1.2000\r\n";
    // The same content with CRLF, LF and CR line ends, and once without the last line break, must
    // read alike.
    for (const QString& text :
         {file, QString(file).replace("\r\n", "\n"), QString(file).replace("\r\n", "\r"), QString(file).chopped(2)}) {
        const OfferedVersion offered = readVersionFile(text);
        EXPECT_EQ(offered.verze, "6.81");
        EXPECT_EQ(offered.datum, "15.03.2012");
        EXPECT_EQ(offered.cas, "10:00");
        EXPECT_EQ(offered.velikost, "4512000");
        // The description gathers the untagged lines and every version line, the later 6.80
        // included, while the line with the unknown tag X is dropped. The fields above keep the
        // first value of their tag.
        EXPECT_EQ(offered.popis, "VERZE: 6.81\nOpravy tisku\nVERZE: 6.80\n");
    }
}

struct Update : test::FormTest {
    // The server member is initialised before this body runs, so its port is already known here.
    // The login written to the file has to match the one the server was built with.
    Update()
    {
        station.ftpPort = server.port();
        formats::writeBytes(station.path("zqftp.cfg"),
                            "akt_server = \"127.0.0.1\"\nakt_uzivatel = \"obrix\"\nakt_heslo = \"aktualizace\"\n");
    }

    void offer(const QString& version, const QString& description = "Opravy tisku")
    {
        // Only the version and the description vary; the date, time and size are fixed. The text
        // is encoded as the server would hold it, so accented letters reach the reader as code
        // page bytes.
        formats::writeBytes(server / "obrix.id",
                            formats::encode(QString("<VERZE>") + version + "\n<DATUM>15.03.2012\n<CAS>10:00\n" +
                                            description + "\n<VELIKOST>4512000\n<VERZE>6.80\n"));
    }

    // Opens the form and presses the button that starts the check. The action is copied because
    // the map does not outlive this method.
    test::User& check()
    {
        Commands commands;
        addCommands(commands);
        return user.start([this, run = commands.at("aktual")] { run(books); }).click("Zjistit dostupnou verzi");
    }

    test::FtpServer server{"obrix", "aktualizace", "elr"};
};

TEST_F(Update, ShowsWhatTheServerOffers)
{
    offer("6.81");
    check();
    // The status bar follows the connection, and the wait messages of the check stay its own.
    EXPECT_THAT(user.takeStatuses(),
                ElementsAre("Navazuji spojení modemem ... ", "Navazuji spojení s FTP serverem ... ",
                            "Spojení s FTP serverem bylo úspěšně provedeno ... ",
                            "Ukončení spojení s FTP serverem ... ", ""));
    EXPECT_THAT(user.takeNotices(), Contains("Stahování obrix.id"));
    EXPECT_EQ(user.title(), "Popis aktualizace");
    EXPECT_EQ(user.value("Verze"), "6.81");
    EXPECT_EQ(user.value("Ze dne"), "15.03.2012");
    EXPECT_EQ(user.value("Čas"), "10:00");
    EXPECT_EQ(user.value("Velikost souboru"), "4512000");
    EXPECT_EQ(user.value("Popis"), "VERZE: 6.81\nOpravy tisku\nVERZE: 6.80\n");
    EXPECT_TRUE(user.sees("Je k dispozici nová verze programu!"));
    user.press(Qt::Key_Escape).finish();
    // The stored copy must equal the served file byte for byte, so nothing is converted on the way
    // to disk.
    test::runProgram("cmp", {server / "obrix.id", station.path("PRAC/obrix.id")});

    // The file is in code page 1250, and a control character in it is only a blank.
    offer("6.81", QString("Účty\tv <b>tisku</b>\x1b[2J"));
    check();
    // The tab and the escape character each turn into one blank, and the b tags appear as plain
    // characters instead of formatting the text.
    EXPECT_EQ(user.value("Popis"), QString("VERZE: 6.81\nÚčty v <b>tisku</b> [2J\nVERZE: 6.80\n"));
    user.press(Qt::Key_Escape).finish();

    // Read as a decimal, 6.9 would be above 6.81; compared part by part it is below it and is not
    // announced as new.
    offer("6.9");
    check();
    EXPECT_TRUE(user.sees("Není k dispozici nová verze programu!"));
    user.press(Qt::Key_Escape).finish();

    QFile::remove(server / "obrix.id");
    check().ok("Soubor obrix.id nebyl nalezen.").finish();
    // Earlier checks in this test left a copy in PRAC. A failed download has to remove it, or an
    // old offer could pass for the current one.
    EXPECT_FALSE(QFileInfo::exists(station.path("PRAC/obrix.id")));
}

TEST_F(Update, RefusesAFileThatIsNoVersionFile)
{
    const QByteArray line = "<VERZE>6.81\n";
    // The division rounds down and one line is added, so the first file is just over the limit
    // although each of its lines is valid. The second is 8 MiB without a line break, and the third
    // is short but has a zero byte between two good lines.
    for (const QByteArray& served : {line.repeated(largestVersionFile / line.size() + 1), QByteArray(8 << 20, 'x'),
                                     line + QByteArray(1, '\0') + line}) {
        SCOPED_TRACE(served.size());
        formats::writeBytes(server / "obrix.id", served);
        check().ok("Soubor obrix.id není popisem verze.").finish();
        EXPECT_FALSE(QFileInfo::exists(station.path("PRAC/obrix.id")));
    }
}

TEST_F(Update, KeepsTheLoginWithThePasswordSealed)
{
    offer("7");
    Commands commands;
    addCommands(commands);
    // Capturing by reference is enough here, because the map lives to the end of the test.
    user.start([&] { commands.at("aktual")(books); }).tick("Telefonické připojení").click("uložit");
    user.press(Qt::Key_Escape).finish();
    const QByteArray saved = formats::readBytes(station.path("zqftp.cfg"));
    EXPECT_FALSE(saved.contains("aktualizace"));
    EXPECT_TRUE(UpdateSettings::load(station).akt_pripojit);

    // The check logs in with the password read back from the file, which shows that sealing it
    // keeps it usable.
    check();
    EXPECT_TRUE(user.sees("Je k dispozici nová verze programu!"));
    user.press(Qt::Key_Escape).finish();

    UpdateSettings wrong = UpdateSettings::load(station);
    wrong.akt_heslo = "jiné";
    wrong.save(station);
    // Drops the messages of the successful check, so that the list below holds those of the failed
    // login alone.
    user.takeStatuses();
    check().ok("Nepodařilo se provést spojení s FTP serverem !!!").finish();
    EXPECT_THAT(user.takeStatuses(),
                ElementsAre("Navazuji spojení modemem ... ", "Navazuji spojení s FTP serverem ... ",
                            "Spojení s FTP serverem se nepodařilo provést ... ", ""));
}

TEST_F(Update, SealsAPasswordWrittenInTheClearAtItsFirstUse)
{
    // The installation writes the login into the file by hand; leaving the form unsaved must not leave it readable.
    offer("7");
    const QString file = station.path("zqftp.cfg");
    // A further setting is appended to show that sealing rewrites the password and leaves other
    // entries in place.
    formats::writeBytes(file, formats::readBytes(file) + "akt_slozka = \"verze\"\n");
    Commands commands;
    addCommands(commands);
    // Escape leaves the form without saving, so opening it must already have sealed the password.
    user.start([&] { commands.at("aktual")(books); }).press(Qt::Key_Escape).finish();
    const QByteArray saved = formats::readBytes(file);
    EXPECT_FALSE(saved.contains("aktualizace"));
    EXPECT_TRUE(saved.contains("akt_slozka = \"verze\"")) << "the rest of the file stays";

    check();
    EXPECT_TRUE(user.sees("Je k dispozici nová verze programu!"));
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::admin

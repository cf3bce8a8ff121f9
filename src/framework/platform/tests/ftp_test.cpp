#include "framework/platform/ftp.h"
#include "framework/platform/lock_file.h"
#include "framework/values/errors.h"
#include "support/core/files.h"
#include "support/core/ftp_server.h"

#include <gmock/gmock.h>

#include <array>
#include <thread>

namespace obrix::platform {
namespace {

using namespace testing;

class Ftp : public Test {
protected:
    FtpLogin login() const
    {
        return {
            .server = " 127.0.0.1 ", .user = server.user() + " ", .password = server.password(), .port = server.port()};
    }
    static QString refusalOf(const FtpLogin& login)
    {
        try {
            FtpConnection::connect(login);
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.title(), "Upozornění ... ");
            return refusal.text();
        }
        return {};
    }

    test::FtpServer server;
    test::TempFolder local;
};

TEST_F(Ftp, RefusesAnIncompleteOrWrongLogin)
{
    const QString incomplete = "Není zadáno jméno, název, nebo heslo pro připojení FTP !!!";
    const QString failed = "Nepodařilo se provést spojení s FTP serverem !!!";
    const auto with = [&](const std::function<void(FtpLogin&)>& change) {
        FtpLogin changed = login();
        change(changed);
        return changed;
    };
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.password = "  "; })), incomplete);
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.user = ""; })), incomplete);
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.server = ""; })), incomplete);
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.password = "jiné"; })), failed);
    // Nothing but a host may stand where the host goes.
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.server = "127.0.0.1/x"; })), failed);
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.server = "evil@127.0.0.1"; })), failed);
    EXPECT_EQ(refusalOf(with([](FtpLogin& l) { l.port = 1; })), failed);
    EXPECT_EQ(refusalOf(login()), "");
}

TEST_F(Ftp, MovesFilesByteForByte)
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>(i % 256);
    const QString archive = local.write("out/FD_20120305_1405_1.cab", bytes);
    local.write("out/obrix zál.txt", "Soubor: obrix_zal_1.cab\rZáloha");
    QDir(server.root()).mkpath("centrala");

    FtpConnection ftp = FtpConnection::connect(login());
    EXPECT_TRUE(ftp.upload(archive, "centrala/"));
    EXPECT_TRUE(ftp.upload(local / "out/obrix zál.txt", "centrala"));
    EXPECT_FALSE(ftp.upload(local / "out/missing.cab", "centrala/"));
    EXPECT_FALSE(ftp.upload(archive, "chybi/"));
    EXPECT_THAT(server.files("centrala"), ElementsAre("FD_20120305_1405_1.cab", "obrix zál.txt"));
    EXPECT_EQ(test::readFile(server / "centrala/FD_20120305_1405_1.cab"), bytes);
    // Each file travels under a hidden name of its own and takes its name once whole, also in place of another.
    EXPECT_TRUE(ftp.upload(archive, "centrala"));
    const QStringList commands = server.commands();
    ASSERT_EQ(commands.size(), 6);
    for (int at = 0; at < commands.size(); at += 2) {
        EXPECT_THAT(commands[at].toStdString(), AllOf(StartsWith("STOR ."), EndsWith(".part")));
        EXPECT_THAT(commands[at + 1].toStdString(), AnyOf("RNTO FD_20120305_1405_1.cab", "RNTO obrix zál.txt"));
    }
    EXPECT_THAT(QDir(server / "centrala").entryList(QDir::Files | QDir::Hidden),
                ElementsAre("FD_20120305_1405_1.cab", "obrix zál.txt"));
    // So too on a server that renames nothing onto a file that is there.
    server.refuseReplacing();
    EXPECT_TRUE(ftp.upload(local.write("out/obrix zál.txt", "Nová"), "centrala"));
    EXPECT_EQ(test::readFile(server / "centrala/obrix zál.txt"), "Nová");
    EXPECT_THAT(QDir(server / "centrala").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("FD_20120305_1405_1.cab", "obrix zál.txt"));
    local.write("out/obrix zál.txt", "Soubor: obrix_zal_1.cab\rZáloha");
    EXPECT_TRUE(ftp.upload(local / "out/obrix zál.txt", "centrala"));

    // The mask ignores case; the sizes and times come with the names.
    const auto cabs = ftp.list("centrala/", "*.CAB");
    ASSERT_TRUE(cabs);
    ASSERT_EQ(cabs->size(), 1);
    EXPECT_EQ(cabs->front().name, "FD_20120305_1405_1.cab");
    EXPECT_EQ(cabs->front().size, 4096);
    EXPECT_LT(std::abs(cabs->front().created.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(ftp.currentFolder(), "centrala");
    EXPECT_EQ(ftp.list("centrala", "")->size(), 2);
    EXPECT_FALSE(ftp.list("centrala", "*.dbf"));

    const QString into = local.path() + "/in";
    QDir().mkpath(into);
    EXPECT_TRUE(ftp.download("obrix zál.txt", into));
    EXPECT_EQ(test::readFile(into + "/obrix zál.txt"), "Soubor: obrix_zal_1.cab\rZáloha");
    EXPECT_TRUE(ftp.download("obrix zál.txt", into, false, largestDownload, "jiný.txt"));
    EXPECT_EQ(test::readFile(into + "/jiný.txt"), "Soubor: obrix_zal_1.cab\rZáloha");
    EXPECT_FALSE(ftp.download("obrix zál.txt", into, false, largestDownload, "../ven.txt"));
    QFile::remove(into + "/jiný.txt");
    EXPECT_TRUE(ftp.download("FD_20120305_1405_1.cab", into, true));
    EXPECT_EQ(test::readFile(into + "/FD_20120305_1405_1.cab"), bytes);
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix zál.txt"));

    // Nothing is left of a failed or refused download, and no name leads out of the folder.
    EXPECT_FALSE(ftp.download("missing.cab", into));
    EXPECT_FALSE(ftp.download("FD_20120305_1405_1.cab", into, false, 100));
    EXPECT_FALSE(ftp.download("../obrix zál.txt", into));
    EXPECT_THAT(QDir(into).entryList(QDir::Files | QDir::Hidden),
                UnorderedElementsAre("obrix zál.txt", "FD_20120305_1405_1.cab"));
}

TEST_F(Ftp, FindsOnlyFoldersUnderTheLogin)
{
    QDir(server.root()).mkpath("a/b");
    FtpConnection ftp = FtpConnection::connect(login());
    EXPECT_TRUE(ftp.changeFolder("a/b"));
    EXPECT_FALSE(ftp.changeFolder("a/c"));
    EXPECT_FALSE(ftp.changeFolder("a/../.."));
    EXPECT_EQ(ftp.currentFolder(), "a/b");
    try {
        ftp.list("chybi/");
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Adresář chybi/ nebyl na FTP serveru nalezen. Data nebudou stažena!");
    }
    EXPECT_FALSE(ftp.list("a/b"));
}

TEST_F(Ftp, RefusesAListingLongerThanAnyExchangeFolderGives)
{
    QDir(server.root()).mkpath("plno");
    QDir(server.root()).mkpath("centrala");
    QFile(server / "plno/fd_1.cab").open(QIODevice::WriteOnly);
    QFile(server / "centrala/fd_2.cab").open(QIODevice::WriteOnly);
    const QString padding(48, u'x');
    const qint64 names = largestListing / (padding.size() + 12) + 1;
    for (qint64 name = 0; name < names; ++name)
        QFile(server / QString("plno/%1_%2.txt").arg(padding).arg(name, 6, 10, QChar(u'0'))).open(QIODevice::WriteOnly);

    FtpConnection ftp = FtpConnection::connect(login());
    EXPECT_FALSE(ftp.list("plno", "*.cab"));
    // The connection serves on.
    const auto cabs = ftp.list("centrala", "*.cab");
    ASSERT_TRUE(cabs);
    EXPECT_EQ(cabs->front().name, "fd_2.cab");
}

// A file of that name stays whole on a server that takes the new one but lets nothing be renamed.
TEST(FtpWithoutRenaming, KeepsTheFileOfThatNameWhenTheNewOneCannotTakeIt)
{
    const test::FtpServer server("pobocka", "heslo", "elradwMT");
    const test::TempFolder local;
    QFile old(server / "fd_1.cab");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("staré") > 0);
    old.close();
    FtpConnection ftp =
        FtpConnection::connect({.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()});
    EXPECT_FALSE(ftp.upload(local.write("fd_1.cab", "nové"), ""));
    EXPECT_EQ(test::readFile(server / "fd_1.cab"), "staré");
    EXPECT_THAT(QDir(server.root()).entryList(QDir::Files | QDir::Hidden), ElementsAre("fd_1.cab"));
}

// A folder of that name is no earlier file: it is neither replaced nor moved out of sight.
TEST_F(Ftp, LeavesAFolderOfThatNameWhereItIs)
{
    QDir(server.root()).mkpath("centrala/obrix_zal_1.cab");
    local.write("obsah.txt", "složka");
    ASSERT_TRUE(QFile::copy(local / "obsah.txt", server / "centrala/obrix_zal_1.cab/obsah.txt"));
    FtpConnection ftp = FtpConnection::connect(login());
    EXPECT_FALSE(ftp.upload(local.write("obrix_zal_1.cab", "archiv"), "centrala"));
    EXPECT_EQ(test::readFile(server / "centrala/obrix_zal_1.cab/obsah.txt"), "složka");
    EXPECT_THAT(QDir(server / "centrala").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("obrix_zal_1.cab"));
}

// Two senders that name their files alike: the later one is told, and the earlier one's file stays as it came.
TEST(FtpAsNew, NeverPutsAFileInPlaceOfAnotherSendersOne)
{
    for (const QString permissions : {"elradfmwMT", "elradfwMT"}) {
        const test::FtpServer server("pobocka", "heslo", permissions);
        const test::TempFolder local;
        const FtpLogin login{.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()};
        QDir(server.root()).mkpath("in");
        FtpConnection first = FtpConnection::connect(login);
        FtpConnection second = FtpConnection::connect(login);
        using Placed = FtpConnection::Placed;
        const std::string what = permissions.toStdString();
        EXPECT_EQ(first.uploadAsNew(local.write("a/fd_1.cab", "první"), "in", "fd_1.cab"), Placed::Placed) << what;
        EXPECT_EQ(second.uploadAsNew(local.write("b/fd_1.cab", "druhý"), "in/", "fd_1.cab"), Placed::Taken) << what;
        EXPECT_EQ(second.uploadAsNew(local / "b/fd_1.cab", "in", "fd_2.cab"), Placed::Placed) << what;
        EXPECT_EQ(second.uploadAsNew(local / "b/chybi.cab", "in", "fd_3.cab"), Placed::Failed) << what;
        EXPECT_EQ(test::readFile(server / "in/fd_1.cab"), "první") << what;
        EXPECT_EQ(test::readFile(server / "in/fd_2.cab"), "druhý") << what;
        EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    ElementsAre("fd_1.cab", "fd_2.cab"))
            << what;
        // A name that another sender is placing at this moment is not to be had either, whichever way it claimed it.
        QDir(server.root()).mkpath("in/.fd_4.cab.claim");
        EXPECT_EQ(first.uploadAsNew(local / "a/fd_1.cab", "in", "fd_4.cab"), Placed::Taken) << what;
        QFile(server / "in/fd_5.cab.k3x9.claim").open(QIODevice::WriteOnly);
        EXPECT_EQ(first.uploadAsNew(local / "a/fd_1.cab", "in", "fd_5.cab"), Placed::Taken) << what;
        EXPECT_THAT(server.files("in"), ElementsAre("fd_1.cab", "fd_2.cab", "fd_5.cab.k3x9.claim")) << what;
    }
}

// Two senders that take the same names at the same moment: no name goes to both, and each that is placed holds its
// sender's file whole. Where the login may make folders each name goes to one of them; where it may not, both may pass
// a name by.
TEST(FtpAsNew, NeverGivesANameToTwoSendersAtOnce)
{
    for (const QString permissions : {"elradfmwMT", "elradfwMT"}) {
        SCOPED_TRACE(permissions.toStdString());
        const test::FtpServer server("pobocka", "heslo", permissions);
        const test::TempFolder local;
        const FtpLogin login{.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()};
        QDir(server.root()).mkpath("in");
        constexpr int names = 12;
        std::array<std::array<FtpConnection::Placed, names>, 2> placed{};
        std::vector<std::thread> senders;
        for (int sender = 0; sender < 2; ++sender) {
            const QString file =
                local.write(QString::number(sender) + "/fd.cab", QByteArray(50000, char('a' + sender)));
            senders.emplace_back([&, sender, file] {
                FtpConnection ftp = FtpConnection::connect(login);
                for (int name = 0; name < names; ++name)
                    placed[sender][name] = ftp.uploadAsNew(file, "in", "fd_" + QString::number(name) + ".cab");
            });
        }
        for (std::thread& sender : senders)
            sender.join();
        using Placed = FtpConnection::Placed;
        QStringList sent;
        for (int name = 0; name < names; ++name) {
            const QString file = "fd_" + QString::number(name) + ".cab";
            const std::vector both{placed[0][name], placed[1][name]};
            if (permissions.contains(u'm'))
                EXPECT_THAT(both, UnorderedElementsAre(Placed::Placed, Placed::Taken)) << name;
            else
                EXPECT_THAT(both, AnyOf(UnorderedElementsAre(Placed::Placed, Placed::Taken),
                                        ElementsAre(Placed::Taken, Placed::Taken)))
                    << name;
            if (std::ranges::count(both, Placed::Placed) == 1) {
                sent << file;
                EXPECT_EQ(test::readFile(server / ("in/" + file)),
                          QByteArray(50000, placed[0][name] == Placed::Placed ? 'a' : 'b'))
                    << name;
            }
        }
        EXPECT_THAT(server.files("in"), UnorderedElementsAreArray(sent));
        EXPECT_FALSE(sent.isEmpty());
    }
}

// A sender that was stopped while it claimed a name leaves its claim and its hidden file on the server, and its note of
// them at home: the next sender of that login takes them away, and the name is to be had again. What a sender still
// at work noted, what is not a claim or a hidden file, and what another login noted stay.
TEST(FtpAsNew, TakesAwayWhatAStoppedSenderLeftAndNothingElse)
{
    const test::FtpServer server("pobocka", "heslo", "elradfmwMT");
    const test::TempFolder local;
    const FtpLogin login{.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()};
    QDir(server.root()).mkpath("in/.fd_1.cab.claim");
    QDir(server.root()).mkpath("in/.fd_2.cab.claim");
    local.write("a/fd.cab", "archiv");
    for (const QString name : {"in/.fd_1.cab.k3.part", "in/fd_1.cab.q7.claim", "in/fd_3.cab", "in/jine.cab"})
        ASSERT_TRUE(QFile::copy(local / "a/fd.cab", server / name));
    const QString ours = "127.0.0.1:" + QString::number(server.port()) + ":pobocka";
    const auto leave = [&](const QString& stem, const QString& lines) {
        local.write("notes/" + stem + ".left", lines.toUtf8());
        local.write("notes/" + stem + ".lock", {});
    };
    leave("stopped", "D\t" + ours + "\tin\t.fd_1.cab.claim\nF\t" + ours + "\tin\t.fd_1.cab.k3.part\nF\t" + ours +
                         "\tin\tfd_1.cab.q7.claim\nF\t" + ours + "\tin\tfd_3.cab\n");
    leave("working", "D\t" + ours + "\tin\t.fd_2.cab.claim\n");
    const LockFile working(local / "notes/working.lock");
    ASSERT_TRUE(const_cast<LockFile&>(working).tryLock({0}, LockFile::Mode::Exclusive));
    leave("elsewhere", "F\tjinam:21:pobocka\tin\tjine.cab.x1.claim\n");

    {
        FtpConnection ftp = FtpConnection::connect(login);
        ftp.noteWhatItLeavesIn(local / "notes");
        using Placed = FtpConnection::Placed;
        EXPECT_EQ(ftp.uploadAsNew(local / "a/fd.cab", "in", "fd_1.cab"), Placed::Placed);
        EXPECT_EQ(ftp.uploadAsNew(local / "a/fd.cab", "in", "fd_2.cab"), Placed::Taken);
    }
    EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(".fd_2.cab.claim", "fd_1.cab", "fd_3.cab", "jine.cab"));
    EXPECT_THAT(QDir(local / "notes").entryList(QDir::Files),
                ElementsAre("elsewhere.left", "elsewhere.lock", "working.left", "working.lock"));

    // A file that the server would not store may lie there in part: it stays noted, for the next sender to take away.
    server.refuse("fd_9.cab");
    {
        FtpConnection ftp = FtpConnection::connect(login);
        ftp.noteWhatItLeavesIn(local / "notes2");
        EXPECT_EQ(ftp.uploadAsNew(local / "a/fd.cab", "in", "fd_9.cab"), FtpConnection::Placed::Failed);
    }
    EXPECT_THAT(QDir(local / "notes2").entryList({"*.left"}, QDir::Files), SizeIs(1));
    FtpConnection::connect(login).noteWhatItLeavesIn(local / "notes2");
    EXPECT_THAT(QDir(local / "notes2").entryList(QDir::Files), IsEmpty());
}

// Once a claim of a stopped sender is asked away, its name may be claimed by a sender at work: whatever the server
// answered, no later clearing takes that one's claim away.
TEST(FtpAsNew, NeverTakesAwayAClaimThatWasClaimedAgainAfterAStoppedSendersClaimWasCleared)
{
    const test::FtpServer server("pobocka", "heslo", "elradfmwMT");
    const test::TempFolder local;
    const FtpLogin login{.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()};
    QDir(server.root()).mkpath("in/.fd_1.cab.claim");
    const QString ours = "127.0.0.1:" + QString::number(server.port()) + ":pobocka";
    local.write("notes/stopped.left", ("D\t" + ours + "\tin\t.fd_1.cab.claim\n").toUtf8());
    local.write("notes/stopped.lock", {});
    server.dropAfterRemovingFolders();
    FtpConnection::connect(login).noteWhatItLeavesIn(local / "notes");
    ASSERT_FALSE(QFileInfo::exists(server / "in/.fd_1.cab.claim"));

    QDir(server.root()).mkpath("in/.fd_1.cab.claim");
    FtpConnection::connect(login).noteWhatItLeavesIn(local / "notes");
    EXPECT_TRUE(QFileInfo(server / "in/.fd_1.cab.claim").isDir());
    EXPECT_THAT(QDir(local / "notes").entryList(QDir::Files), IsEmpty());
}

// A server that does not tell the size of a file is asked for the names of the folder instead.
TEST(FtpWithoutSizes, TellsATakenNameAndAFolderByTheListing)
{
    const test::FtpServer server("pobocka", "heslo");
    server.refuseSizes();
    const test::TempFolder local;
    const FtpLogin login{.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()};
    QDir(server.root()).mkpath("in");
    FtpConnection ftp = FtpConnection::connect(login);
    using Placed = FtpConnection::Placed;
    EXPECT_EQ(ftp.uploadAsNew(local.write("a/fd_1.cab", "první"), "in", "fd_1.cab"), Placed::Placed);
    EXPECT_EQ(ftp.uploadAsNew(local.write("b/fd_1.cab", "druhý"), "in", "fd_1.cab"), Placed::Taken);
    EXPECT_EQ(ftp.uploadAsNew(local / "b/fd_1.cab", "in", "fd_2.cab"), Placed::Placed);
    EXPECT_EQ(test::readFile(server / "in/fd_1.cab"), "první");
    // A file in place of another still moves the old one aside, but a folder of that name is no old file.
    server.refuseReplacing();
    EXPECT_TRUE(ftp.upload(local.write("c/fd_2.cab", "třetí"), "in"));
    EXPECT_EQ(test::readFile(server / "in/fd_2.cab"), "třetí");
    QDir(server.root()).mkpath("in/fd_3.cab");
    EXPECT_FALSE(ftp.upload(local.write("c/fd_3.cab", "čtvrtý"), "in"));
    EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("fd_1.cab", "fd_2.cab", "fd_3.cab"));
}

// A connection that drops right after the server has renamed a file: the file has its name, and so it went, and a
// second sending of the same name finds it there.
TEST(FtpDroppingAfterRenaming, TellsAFileThatTookItsNameSent)
{
    const test::FtpServer server("pobocka", "heslo");
    const test::TempFolder local;
    QDir(server.root()).mkpath("in");
    local.write("stary/obrix_zal.txt", "stará");
    ASSERT_TRUE(QFile::copy(local / "stary/obrix_zal.txt", server / "in/obrix_zal.txt"));
    server.dropAfterRenaming();
    FtpConnection ftp =
        FtpConnection::connect({.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()});
    using Placed = FtpConnection::Placed;
    EXPECT_EQ(ftp.uploadAsNew(local.write("a/fd_1.cab", "první"), "in", "fd_1.cab"), Placed::Placed);
    EXPECT_EQ(ftp.uploadAsNew(local / "a/fd_1.cab", "in", "fd_1.cab"), Placed::Taken);
    EXPECT_TRUE(ftp.upload(local.write("obrix_zal.txt", "nová"), "in"));
    EXPECT_EQ(test::readFile(server / "in/fd_1.cab"), "první");
    EXPECT_EQ(test::readFile(server / "in/obrix_zal.txt"), "nová");
    EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("fd_1.cab", "obrix_zal.txt"));
    // A server that tells no sizes shows no hidden file in a listing, but refuses to rename one that is gone.
    server.refuseSizes();
    EXPECT_TRUE(ftp.upload(local.write("obrix_zal.txt", "třetí"), "in"));
    EXPECT_EQ(test::readFile(server / "in/obrix_zal.txt"), "třetí");
    EXPECT_EQ(ftp.uploadAsNew(local / "a/fd_1.cab", "in", "fd_2.cab"), Placed::Placed);
    EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("fd_1.cab", "fd_2.cab", "obrix_zal.txt"));
}

// A connection that drops at a rename before the server renamed anything, and again at the next question: the file
// never took its name, and no sending says it went, least of all beside an earlier file of that name. A server that is
// busy for a while after the drop tells nothing either.
TEST(FtpDroppingBeforeRenaming, NeverTellsAFileSentThatKeptItsHiddenName)
{
    const struct {
        const char* what;
        bool sizes;
        bool busy;
    } cases[] = {
        {"a server that tells sizes", true, false},
        {"a server that tells none", false, false},
        {"a server that tells none and is busy after the drop", false, true},
    };
    for (const auto& [what, sizes, busy] : cases) {
        SCOPED_TRACE(what);
        const test::FtpServer server("pobocka", "heslo");
        const test::TempFolder local;
        QDir(server.root()).mkpath("in");
        local.write("stary/obrix_zal.txt", "stará");
        ASSERT_TRUE(QFile::copy(local / "stary/obrix_zal.txt", server / "in/obrix_zal.txt"));
        server.dropBeforeRenaming();
        if (!sizes)
            server.refuseSizes();
        if (busy)
            server.busyAfterDropping();
        FtpConnection ftp = FtpConnection::connect(
            {.server = "127.0.0.1", .user = "pobocka", .password = "heslo", .port = server.port()});
        EXPECT_FALSE(ftp.upload(local.write("obrix_zal.txt", "nová"), "in"));
        EXPECT_EQ(test::readFile(server / "in/obrix_zal.txt"), "stará");
        EXPECT_NE(ftp.uploadAsNew(local.write("a/fd_1.cab", "první"), "in", "fd_1.cab"), FtpConnection::Placed::Placed);
        EXPECT_THAT(QDir(server / "in").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    ElementsAre("obrix_zal.txt"));
    }
}

TEST(FtpWithoutDeleting, KeepsTheDownloadWhenTheServerKeepsTheFile)
{
    const test::FtpServer server("prijem", "heslo", "elr");
    const test::TempFolder local;
    QFile(server / "fd_1.cab").open(QIODevice::WriteOnly);
    FtpConnection ftp =
        FtpConnection::connect({.server = "127.0.0.1", .user = "prijem", .password = "heslo", .port = server.port()});
    EXPECT_FALSE(ftp.download("fd_1.cab", local.path(), true));
    EXPECT_TRUE(QFileInfo::exists(local / "fd_1.cab"));
    EXPECT_THAT(server.files(), ElementsAre("fd_1.cab"));
}

TEST(FtpNames, ListingsGivePlainNamesThatTheMaskAdmits)
{
    const QByteArray listing = "fd_1.cab\r\n/centrala/FO_2.CAB\r\n.fd_3.cab.k3.part\r\nobrix.id\r\n\r\na\x01.cab\n";
    EXPECT_THAT(listedNames(listing, "*.cab"), ElementsAre("fd_1.cab", "FO_2.CAB"));
    EXPECT_THAT(listedNames(listing, "*.*"), ElementsAre("fd_1.cab", "FO_2.CAB", "obrix.id"));
}

TEST(FtpNames, PlainOnly)
{
    for (const QString name : {"fd_1.cab", "Záloha 1.CAB"})
        EXPECT_TRUE(isPlainRemoteName(name)) << name.toStdString();
    for (const QString name : {"", "../x.cab", "a/b.cab", "a\\b", ".profile", "x\r\nDELE y"})
        EXPECT_FALSE(isPlainRemoteName(name)) << name.toStdString();
}

} // namespace
} // namespace obrix::platform

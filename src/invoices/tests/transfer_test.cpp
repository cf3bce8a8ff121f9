/*
 * Checks how buffered supplier invoices travel between two sets of books: as a pair of DBF files
 * in a folder, and as that pair packed in a cabinet archive on an FTP server. The fixture's books
 * send and a second set in another folder receives, both through one station, one test server and
 * a fixed clock. The UI tests script a user through store, download and choice of archive, then
 * compare the server, the station's folders and the receiving buffer. The later tests call
 * writePair and readPair directly to check refusals and the recognition of invoices taken before.
 */
#include "framework/data/ftp_password.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "invoices/forms/buffer_list.h"
#include "invoices/forms/transfer.h"
#include "invoices/rules/transfer.h"
#include "invoices/tests/entry_fixture.h"
#include "support/books/bare_database.h"
#include "support/core/ftp_server.h"

namespace obrix::invoices {
namespace {

using namespace testing;

/// A workshop that sends its supplier invoices on store to the folder centrala, and an office that takes them.
class Transfer : public EntryTest {
public:
    // The folder centrala has to exist on the server before a test sends: a store whose server
    // folder is gone reports its archive as not sent.
    Transfer()
    {
        // The date, hour and minute go into archive names, so this time and the name in archive
        // must change together. The seconds do not appear there.
        clock.time = QDateTime(QDate(2012, 3, 5), QTime(14, 5, 9));
        station.ftpPort = server.port();
        QDir(server.root()).mkpath("centrala");
        exchanging(books);
    }

    // Switches on both directions, so the same call prepares the sending books and the receiving
    // ones. The password is set by its own function and not with the other fields; a test below
    // searches the files for its clear text.
    void exchanging(Books& of)
    {
        of.dod.edit([](Dod& row) { row.send_df = row.rec_df = true; });
        of.dodn.edit([&](Dodn& row) {
            row.ftp_srv = "127.0.0.1";
            row.ftp_usr = server.user();
            row.ftp_fld = "centrala";
        });
        setFtpPassword(of, server.password());
    }

    /// Supplier invoice A of the workshop: DAL 32100 1,200.00, MD 34320 200.00, MD 51800 1,000.00.
    Fakturyr enterA()
    {
        const Buffer buffer = Buffer::of(books, "D");
        BufferedInvoice invoice = newInvoice(books, buffer, EntryDefaults::of(books, buffer));
        invoice.row.casfa = invoice.row.casfa0 = 1200;
        invoice.row.muc = invoice.row.zucfa = true;
        // The debits 200 and 1,000 equal the credit of 1,200. Lines that do not balance would be
        // refused at the store, and no archive would be made.
        invoice.lines = {{.ucet = 32100, .dal = 1200}, {.ucet = 34320, .md = 200}, {.ucet = 51800, .md = 1000}};
        return saveInvoice(books, buffer, invoice);
    }

    // The list runs on books captured by reference, so they must outlive the scripted session.
    // Tests go on with the fixture's user after this call and end with finish().
    test::User& openList(Books& of)
    {
        return user.start([&of] { zfaktury(of, Buffer::of(of, "D")); });
    }

    /// The records of a DBF file as "field=value" texts, by the outside reader.
    std::vector<std::string> recordsOf(const QString& path, const QString& fields)
    {
        // Reading with a separate DBF implementation keeps a mistake shared by our writer and
        // reader from passing unseen. Numbers come out in Python's form, so an amount of 1200 is
        // compared as "1200.0".
        std::vector<std::string> records;
        for (const QString& line : test::runPython(R"(
import sys, dbfread
for record in dbfread.DBF(sys.argv[1], encoding="cp1250"):
    print(" ".join(str(record[field]) for field in sys.argv[2].split()))
)",
                                                   {path, fields})
                                       .split(u'\n', Qt::SkipEmptyParts))
            records.push_back(line.toStdString());
        return records;
    }

    test::FtpServer server;
    // Made of the prefix fd_, the clock's date and minute, and the number 1 of the cabinet: the
    // name taken when nothing else was sent in that minute.
    const QString archive = "fd_20120305_1405_1.cab";
};

// Follows one archive the whole way: store, packing, server, download by the office, reading into
// its buffer, and a second reading that must add nothing.
TEST_F(Transfer, SendsOnStoreAndTakesOnlyInvoiceArchives)
{
    const Fakturyr a = enterA();
    enter(240);
    // All three belong to invoice A; the one for 240 is entered without lines. The same count is
    // expected again at the receiver.
    const int lines = 3;
    ASSERT_EQ(Buffer::of(books, "D").lines.count(), lines);

    openEntry().click("ulož").menu("Uložit patřící do období").yes("Uložit faktury do sborníku faktur ?");
    EXPECT_TRUE(user.noticeHolds()) << "Zabalení souborů";
    user.readNotice().ok("Data byla odeslána.").ok("Soubor faktur byl rozšířen").finish();
    ASSERT_THAT(server.files("centrala"), ElementsAre(archive));
    const test::TempFolder unpacked;
    test::runProgram("cabextract", {"-q", "-d", unpacked.path(), server / ("centrala/" + archive)});
    const auto invoices = recordsOf(unpacked / "ex_fd.dbf", "KODFA CASFA");
    ASSERT_THAT(invoices, ElementsAre(EndsWith(" 1200.0"), EndsWith(" 240.0")));
    // The link code is generated, so it is taken from the file: it is the first of the two printed
    // fields. The lines are then checked against this code, because the one in the sender's buffer
    // differs.
    const QString code = QString::fromStdString(invoices[0]).section(u' ', 0, 0);
    EXPECT_NE(code, a.kodfa);
    EXPECT_THAT(recordsOf(unpacked / "ex_dfd.dbf", "KODDO UCET MD DAL"),
                ElementsAre(code.toStdString() + " 32100 0.0 1200.0", code.toStdString() + " 34320 200.0 0.0",
                            code.toStdString() + " 51800 1000.0 0.0"));

    // Beside it lie the books of a branch and a customers' archive.
    formats::copyFile(server / ("centrala/" + archive), server / "centrala/fo_20120305_1405_1.cab");
    // This name has neither the fd_ nor the fo_ prefix of an invoice archive, so it must be
    // reported as not downloaded and be the one file left on the server.
    formats::writeBytes(server / "centrala/obrix_zal_1.cab", "záloha");
    Books office(zq, addFolder("KANCELAR"));
    exchanging(office);
    openList(office).click("z ftp");
    EXPECT_THAT(user.message().toStdString(),
                AllOf(StartsWith("Staženo:"), HasSubstr("obrix_zal_1.cab nestažen."),
                      HasSubstr("fo_20120305_1405_1.cab"), HasSubstr(archive.toStdString())));
    user.ok("Staženo:").choose("Vyberte soubor pořízených faktur", archive).type("\n\n");
    EXPECT_THAT(server.files("centrala"), ElementsAre("obrix_zal_1.cab"));
    // They wait in the company's own folder, where no other company of the installation finds them.
    EXPECT_THAT(QDir(station.path("rec_ftp/CIS")).entryList(QDir::Files), ElementsAre("fo_20120305_1405_1.cab"));
    EXPECT_THAT(QDir(station.path("rec_ftp")).entryList(QDir::Files), IsEmpty());
    // Reading moves the chosen archive out of the waiting folder into rec_bak, while the fo_
    // archive, downloaded but not chosen, goes on waiting.
    EXPECT_THAT(QDir(station.path("rec_bak")).entryList(QDir::Files), ElementsAre(archive));

    const Buffer received = Buffer::of(office, "D");
    const auto rows = received.rows.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].casfa, Decimal(1200));
    // The receiver gives the row a link code of its own. The lines must be moved to it as well, or
    // the count by the new code below would find none of the three.
    EXPECT_NE(rows[0].kodfa, code);
    // The numbers were given by the sender's store before packing and come with the rows, one
    // after the other.
    EXPECT_NE(rows[0].sbofa, 0);
    EXPECT_EQ(rows[1].sbofa, rows[0].sbofa + 1);
    EXPECT_EQ(received.lines.where(Doklfr::Koddo == rows[0].kodfa).count(), lines);
    EXPECT_EQ(received.lines.count(), lines);

    // The password reached the server, which took the login, and stands nowhere in the clear.
    EXPECT_FALSE(test::anyFileHolds(startFolder.path(), server.password().toUtf8()));

    // The same pair read again adds nothing.
    const test::TempFolder again;
    test::runProgram("cabextract", {"-q", "-d", again.path(), station.path("rec_bak/" + archive)});
    // Both invoices are recognised although their link codes were changed on reading: the
    // fingerprint of a taken row leaves out the code and the selection mark.
    user.click("z diskety").pick(again.path()).ok("Již načtené faktury nebyly přidány: 2.");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(received.rows.count(), 2);
}

TEST_F(Transfer, AnArchiveOfAnEarlierNameLeavesTheEarlierOnesAsTheyAre)
{
    enter(240);
    openEntry().click("ulož").menu("Uložit patřící do období").yes("Uložit faktury do sborníku faktur ?");
    user.readNotice().ok("Data byla odeslána.").ok("Soubor faktur byl rozšířen").finish();
    // One of the same name waits to be read, and another was read before.
    const QString waiting = station.path("rec_ftp/CIS/" + archive);
    const QString read = station.path("rec_bak/" + archive);
    // The two files get different contents, so the checks at the end would show either of them
    // overwritten or moved over the other.
    for (const QString& path : {waiting, read}) {
        QDir().mkpath(QFileInfo(path).path());
        formats::writeBytes(path, path == waiting ? "nenačtený" : "načtený");
    }

    Books office(zq, addFolder("KANCELAR"));
    exchanging(office);
    // The download keeps the server's name and adds _2 before the extension, since the plain name
    // is in use in the folder of waiting archives and among those already read.
    const QString received = "fd_20120305_1405_1_2.cab";
    openList(office).click("z ftp").ok("Staženo:").choose("Vyberte soubor pořízených faktur", received);
    user.type("\n\n").press(Qt::Key_Escape).finish();
    EXPECT_EQ(Buffer::of(office, "D").rows.count(), 1);
    EXPECT_EQ(test::readFile(waiting), "nenačtený");
    EXPECT_EQ(test::readFile(read), "načtený");
    // The listing is sorted by name, and the dot in "_1.cab" comes before the underscore in
    // "_1_2.cab".
    EXPECT_THAT(QDir(station.path("rec_bak")).entryList(QDir::Files), ElementsAre(archive, received));
}

TEST_F(Transfer, AnArchiveReceivedUnderTheNameOfALooseOneIsOfferedBesideIt)
{
    enter(240);
    openEntry().click("ulož").menu("Uložit patřící do období").yes("Uložit faktury do sborníku faktur ?");
    user.readNotice().ok("Data byla odeslána.").ok("Soubor faktur byl rozšířen").finish();
    // Received before companies kept their archives apart, and not read yet.
    const QString loose = station.path("rec_ftp/" + archive);
    QDir().mkpath(QFileInfo(loose).path());
    formats::writeBytes(loose, "nenačtený");

    Books office(zq, addFolder("KANCELAR"));
    exchanging(office);
    // Loose archives are offered in the same choice as the company's own, so an equal name would
    // leave the user unable to tell the two apart.
    const QString received = "fd_20120305_1405_1_2.cab";
    openList(office).click("z ftp").ok("Staženo:").choose("Vyberte soubor pořízených faktur", received);
    user.type("\n\n").press(Qt::Key_Escape).finish();
    EXPECT_EQ(Buffer::of(office, "D").rows.count(), 1);
    EXPECT_EQ(test::readFile(loose), "nenačtený");
}

// An archive is told received with the size of what came: also from a server that lets nobody delete and so keeps it,
// and from one that tells no sizes.
TEST_F(Transfer, AReceivedArchiveIsToldWithTheSizeThatCame)
{
    // Each round has one peculiarity: in the first the server keeps the archive but tells sizes,
    // in the second it deletes but refuses to tell them.
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps);
        const test::FtpServer other(server.user(), server.password(), keeps ? "elr" : "elradfmwMT");
        if (!keeps)
            other.refuseSizes();
        // Replaces the port set by the constructor. The login is the same on both servers, so the
        // settings in the books still hold.
        station.ftpPort = other.port();
        QDir(other.root()).mkpath("centrala");
        // Six bytes, which the message shows as a 6 after nine no-break spaces, that is,
        // right-aligned in ten places.
        formats::writeBytes(other / ("centrala/" + archive), "archiv");
        openList(books).click("z ftp");
        EXPECT_THAT(
            user.message().toStdString(),
            AllOf(HasSubstr((archive + QString(9, QChar::Nbsp) + "6").toStdString()), Not(HasSubstr("nestažen"))));
        // No archive is chosen here: the first Escape leaves the choice, the second the list.
        user.ok("Staženo:").press(Qt::Key_Escape).press(Qt::Key_Escape).finish();
        EXPECT_EQ(other.files("centrala"), keeps ? QStringList{archive} : QStringList{});
    }
}

TEST_F(Transfer, ThroughAFolderOnAnyBuffer)
{
    // Only the FTP command depends on this setting; the exchange through a folder stays available.
    books.dod.edit([](Dod& row) { row.rec_df = false; });
    openList(books);
    EXPECT_FALSE(user.isEnabled("z ftp"));
    user.click("na disketu").ok("Soubor pořízených faktur je prázdný");
    user.press(Qt::Key_Escape).finish();

    enter(1200, prePosted);
    enter(240);
    const test::TempFolder diskette;
    openList(books).click("na disketu").pick(diskette.path()).press(Qt::Key_Escape).finish();
    EXPECT_THAT(QDir(diskette.path()).entryList(QDir::Files), UnorderedElementsAre("ex_fd.dbf", "ex_dfd.dbf"));
    // A copy that went through another system may come in capitals.
    QFile::rename(diskette / "ex_fd.dbf", diskette / "EX_FD.DBF");
    QFile::rename(diskette / "ex_dfd.dbf", diskette / "EX_DFD.DBF");

    Books office(zq, addFolder("KANCELAR"));
    // These books were never given FTP settings, and reading from a folder does not need them.
    openList(office).click("z diskety").pick(diskette.path()).press(Qt::Key_Escape).finish();
    EXPECT_EQ(Buffer::of(office, "D").rows.count(), 2);
    EXPECT_EQ(Buffer::of(office, "D").lines.count(), Buffer::of(books, "D").lines.count());
}

TEST_F(Transfer, APairWhoseLineFileCannotBeWrittenLeavesTheEarlierPairAsItWas)
{
    enter(1200);
    const Buffer buffer = Buffer::of(books, "D");
    const test::TempFolder diskette;
    writePair(buffer, buffer.rows.rows(), diskette.path());
    enter(240);
    // Where the lines should go, something that no file can replace.
    QFile::remove(diskette / "ex_dfd.dbf");
    // A directory under the line file's name makes the second half of the pair fail.
    QDir().mkpath(diskette / "ex_dfd.dbf");
    EXPECT_THROW(writePair(buffer, buffer.rows.rows(), diskette.path()), FileError);
    // The buffer holds two invoices by now. One record shows that the invoice file was not
    // replaced ahead of the line file, which would have left invoices without their lines.
    EXPECT_EQ(formats::DbfFile(diskette / "ex_fd.dbf").size(), 1);
}

TEST_F(Transfer, NamesEachArchiveOnceAndTellsAFailedSend)
{
    const QString folder = station.path("send_ftp");
    QDir().mkpath(folder);
    formats::writeBytes(folder + "/fd_20120305_1405_1.cab", "x");
    // The base is what the cabinet number is added to. The file in the folder has used
    // fd_20120305_1405 with _1, so the base itself becomes fd_20120305_1405_1 and its archive ends
    // in _1_1. When the server lists that one too, in whatever case, the next base ends in _2.
    EXPECT_EQ(archiveBase("fd_", clock.now(), folder, {}), "fd_20120305_1405_1");
    // Another installation sent in the same minute.
    EXPECT_EQ(archiveBase("fd_", clock.now(), folder, {"FD_20120305_1405_1_1.CAB"}), "fd_20120305_1405_2");

    enter(100);
    // Without its folder the server cannot take the archive. The store must still be completed, so
    // the register is expected to hold the invoice.
    QDir(server / "centrala").removeRecursively();
    openEntry().click("ulož").menu("Uložit patřící do období").yes("Uložit faktury do sborníku faktur ?");
    user.readNotice().ok("Soubor fd_20120305_1405_1_1.cab nebyl odeslán.").ok("Soubor faktur byl rozšířen").finish();
    EXPECT_EQ(books.faktury.count(), 1);
}

// Another installation puts an archive of the name this one would take on the server at this moment, and another copy
// of the program at this station writes its pair and sends its archive in the same minute.
TEST_F(Transfer, AnArchiveNeverTakesThePlaceOfAnotherSendersOne)
{
    const QString claimed = archive;
    // A claim is a hidden directory beside the archives, named after the archive it reserves. It
    // makes the name count as taken though no such file exists yet.
    QDir(server.root()).mkpath("centrala/." + claimed + ".claim");
    // Numbered, as the store's check numbers them.
    enter(100, [](Fakturyr& row) { row.vyber = true, row.sbofa = 1; });
    enter(240, [](Fakturyr& row) { row.sbofa = 2; });
    const Buffer buffer = Buffer::of(books, "D");
    // The flag limits the pair to marked rows, here the invoice for 100; the second pair takes
    // both. Both are prepared before either is sent, so each must keep its own rows.
    const SendingPair first = prepareSending(books, buffer, true);
    test::Workstation other(*this);
    other.station.ftpPort = server.port();
    const SendingPair second = prepareSending(other.books, Buffer::of(other.books, "D"), false);
    user.start([&] { send_ftp(books, buffer, first); }).readNotice().ok("Data byla odeslána.").finish();
    EXPECT_TRUE(send_ftp(other.books, Buffer::of(other.books, "D"), second));
    EXPECT_THAT(other.interaction.messages, ElementsAre("Data byla odeslána."));

    // The claim takes the plain name, so the first sender goes on to _1_1. The second finds both
    // in use and gets _2_1.
    const QStringList sent{"fd_20120305_1405_1_1.cab", "fd_20120305_1405_2_1.cab"};
    EXPECT_THAT(server.files("centrala"), ElementsAreArray(sent));
    EXPECT_THAT(QDir(station.path("send_ftp")).entryList(QDir::Files), ElementsAreArray(sent));
    for (const auto& [name, amounts] : {std::pair{sent[0], std::vector<std::string>{"100.0"}},
                                        std::pair{sent[1], std::vector<std::string>{"100.0", "240.0"}}}) {
        const test::TempFolder unpacked;
        test::runProgram("cabextract", {"-q", "-d", unpacked.path(), server / ("centrala/" + name)});
        EXPECT_EQ(recordsOf(unpacked / "ex_fd.dbf", "CASFA"), amounts) << name.toStdString();
    }
}

TEST_F(Transfer, ABufferThatCannotBePackedAfterTheStoreStillSendsAndSaysTheInvoicesAreStored)
{
    enter(100, [](Fakturyr& row) { row.vyber = true; });
    enter(200);
    // Moving the row that waits to the first place fails, as a full disk would.
    test::BareDatabase database(books.folder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
    // The absolute value of the smallest 64-bit integer overflows, which SQLite reports as an
    // error. The CASE reaches it only for a row in first place whose amount is not 100, in crowns
    // or in hundredths. The index can therefore be created now, with 100 first, and fails once the
    // row for 200 is moved there.
    database.run("CREATE INDEX jammed ON FAKTURYD(CASE WHEN _recno = 1 AND CASFA NOT IN (100, 10000) "
                 "THEN abs(-9223372036854775807 - 1) END)");
    openEntry().click("ulož").menu("Uložit jen označené").yes("Uložit faktury do sborníku faktur ?");
    user.readNotice().ok("Data byla odeslána.");
    EXPECT_EQ(user.message(), "Faktury byly uloženy, ale pracovní soubor se nepodařilo vyčistit.\n"
                              "Vyčistí se při dalším ukládání.");
    user.ok("Faktury byly uloženy");
    user.ok("Soubor faktur byl rozšířen").finish();
    EXPECT_EQ(books.faktury.count(), 1);
    EXPECT_THAT(server.files("centrala"), ElementsAre(archive));
    const Buffer buffer = Buffer::of(books, "D");
    // The stored row counts as deleted although its place was not freed, so it cannot be stored a
    // second time.
    EXPECT_EQ(buffer.rows.count(), 1);

    // With the index gone, the next store stores 300 and clears what was left: the rows for 100
    // and 300 go, and the one for 200 moves to record 1, the only number left even with deleted
    // rows counted.
    database.run("DROP INDEX jammed");
    enter(300, [](Fakturyr& row) { row.vyber = true; });
    EXPECT_THAT(store("D", Storing::Marked), SizeIs(1));
    EXPECT_THAT(buffer.rows.recordNumbers({.withDeleted = true}), ElementsAre(1));
}

TEST_F(Transfer, RefusesAPairThatOurFieldsCannotHold)
{
    const Buffer buffer = Buffer::of(books, "D");
    const test::TempFolder folder;
    EXPECT_THAT([&] { readPair(books, buffer, folder.path()); },
                ThrowsMessage<Refusal>(StrEq("Na zvolené cestě jsem nenašel požadované soubory.")));

    // Writes a pair of one invoice, with the field under test beside its code, and an empty line
    // file, which must be there for the pair to be found. Returns the refusal's text, or an empty
    // string when the pair was read.
    const auto pairWith = [&](const Field& field, const Value& value) {
        formats::DbfWriter invoices(folder / "ex_fd.dbf", {{.name = "KODFA", .width = 10}, field});
        invoices.append(std::vector<Value>{Value("A"), value});
        invoices.commit();
        formats::DbfWriter lines(folder / "ex_dfd.dbf", {{.name = "KODDO", .width = 10}});
        lines.commit();
        try {
            readPair(books, buffer, folder.path());
        } catch (const Refusal& refusal) {
            return refusal.text();
        }
        return QString();
    };
    // The value decides, not the declared width: 25 characters are too long for our column, while
    // a short name in a field of the same width 30 is taken below.
    EXPECT_EQ(pairWith({.name = "AD1FA", .width = 30}, Value(QString(25, u'x'))),
              "Soubor ex_fd.dbf, věta 1: pole AD1FA má nepřípustnou hodnotu.");
    // This is 1.005, whose third decimal place our amount cannot hold; it is refused, not rounded.
    EXPECT_EQ(pairWith({.name = "CASFA", .type = FieldType::Number, .width = 20, .decimals = 3},
                       Value(Decimal::fromScaled(1005, 3))),
              "Soubor ex_fd.dbf, věta 1: pole CASFA má nepřípustnou hodnotu.");
    // Here the type of the field is wrong, so the structure is refused whatever the value, even a
    // text of digits.
    EXPECT_EQ(pairWith({.name = "CISFA", .width = 10}, Value("12")),
              "Soubor ex_fd.dbf má nesprávnou strukturu: pole CISFA.");
    EXPECT_EQ(pairWith({.name = "AD1FA", .width = 30}, Value("Novák")), "");
    // The one row is from the accepted pair; the refused ones left nothing behind.
    EXPECT_EQ(buffer.rows.count(), 1);

    // Two invoices of one link code: their lines cannot tell which of them they belong to. Invoices without lines
    // need no code of their own.
    const auto pairOf = [&](const std::vector<Value>& symbols, const std::vector<Value>& lineCodes) {
        // The invoices all get the code B and differ only in CISFA, so the line codes alone decide
        // whether the pair is ambiguous.
        formats::DbfWriter invoices(folder / "ex_fd.dbf", {{.name = "KODFA", .width = 10},
                                                           {.name = "CISFA", .type = FieldType::Number, .width = 10}});
        for (const Value& symbol : symbols)
            invoices.append(std::vector<Value>{Value("B"), symbol});
        invoices.commit();
        formats::DbfWriter lines(
            folder / "ex_dfd.dbf",
            {{.name = "KODDO", .width = 10}, {.name = "MD", .type = FieldType::Number, .width = 16, .decimals = 2}});
        for (const Value& code : lineCodes)
            lines.append(std::vector<Value>{code, Value(Decimal(100))});
        lines.commit();
    };
    // The first line's code C belongs to no invoice and is passed over. The second line's B fits
    // two, so the message names record 2.
    pairOf({Value(Decimal(7)), Value(Decimal(8))}, {Value("C"), Value("B")});
    EXPECT_THAT([&] { readPair(books, buffer, folder.path()); },
                ThrowsMessage<Refusal>(StrEq("Soubor ex_dfd.dbf, věta 2: pole KODDO patří 2 fakturám.")));
    EXPECT_EQ(buffer.rows.count(), 1);
    EXPECT_EQ(buffer.lines.count(), 0);
    pairOf({Value(Decimal(7)), Value(Decimal(8))}, {Value("C")});
    EXPECT_EQ(readPair(books, buffer, folder.path()).added, 2);
    EXPECT_EQ(buffer.rows.count(), 3);
    EXPECT_EQ(buffer.lines.count(), 0);

    formats::writeBytes(folder / "ex_fd.dbf", "poškozený");
    EXPECT_THAT([&] { readPair(books, buffer, folder.path()); },
                ThrowsMessage<Refusal>(StartsWith("Soubor ex_fd.dbf nelze přečíst")));
}

TEST_F(Transfer, AnInvoiceCorrectedBeforeItWasStoredComesNoMoreFromThePairReadAgain)
{
    Buffer buffer = Buffer::of(books, "D");
    enterA();
    const test::TempFolder folder;
    writePair(buffer, buffer.rows.rows(), folder.path());
    // Empties the buffer without storing, so the pair is then read as if it came from another
    // installation.
    emptyBuffer(buffer);
    ASSERT_EQ(readPair(books, buffer, folder.path()).added, 1);
    BufferedInvoice invoice = loadInvoice(books, buffer, buffer.rows.rows().front());
    // After this the row matches the pair neither in date nor in number. The second reading can
    // recognise it only by what was recorded when it was first taken, not by comparing it with the
    // register.
    invoice.row.datfa = invoice.row.datfa.addDays(14);
    invoice.row.cisfa = 4711;
    saveInvoice(books, buffer, invoice);
    ASSERT_EQ(store("D").size(), 1u);

    const PairRead again = readPair(books, buffer, folder.path());
    EXPECT_EQ(std::tuple(again.added, again.skipped), std::tuple(0, 1));
    EXPECT_EQ(buffer.rows.count(), 0);
}

TEST_F(Transfer, AnInvoiceCorrectedAndStoredComesNoMoreFromAPairSentAgainWithoutItsMark)
{
    // The sender first sent the marked invoices, and later all of them, with no marks.
    Buffer buffer = Buffer::of(books, "D");
    enterA();
    std::vector<Fakturyr> rows = buffer.rows.rows();
    const test::TempFolder marked, all;
    // The two pairs are written from the same rows and differ in this mark alone, which must not
    // make the invoice look new.
    rows.front().vyber = true;
    writePair(buffer, rows, marked.path());
    rows.front().vyber = false;
    writePair(buffer, rows, all.path());
    emptyBuffer(buffer);
    ASSERT_EQ(readPair(books, buffer, marked.path()).added, 1);
    BufferedInvoice invoice = loadInvoice(books, buffer, buffer.rows.rows().front());
    invoice.row.datfa = invoice.row.datfa.addDays(14);
    invoice.row.cisfa = 4711;
    saveInvoice(books, buffer, invoice);
    ASSERT_EQ(store("D").size(), 1u);

    const PairRead again = readPair(books, buffer, all.path());
    EXPECT_EQ(std::tuple(again.added, again.skipped), std::tuple(0, 1));
}

TEST_F(Transfer, APairReadAgainAddsOnlyItsNewInvoicesWithTheirLines)
{
    const Buffer buffer = Buffer::of(books, "D");
    const test::TempFolder folder;
    const auto pairOf = [&](int invoices) {
        formats::DbfWriter rows(folder / "ex_fd.dbf",
                                {{.name = "KODFA", .width = 10},
                                 {.name = "CISFA", .type = FieldType::Number, .width = 10},
                                 {.name = "CASFA", .type = FieldType::Number, .width = 16, .decimals = 2},
                                 {.name = "SMEFA", .width = 1}});
        formats::DbfWriter lines(
            folder / "ex_dfd.dbf",
            {{.name = "KODDO", .width = 10}, {.name = "MD", .type = FieldType::Number, .width = 16, .decimals = 2}});
        // Invoice n has the code Kn and the amount 100 times n, with one line of the same amount.
        // A larger count therefore repeats the earlier invoices unchanged and adds new ones at the
        // end, as a cumulative file does.
        for (int symbol = 1; symbol <= invoices; ++symbol) {
            const QString code = "K" + QString::number(symbol);
            rows.append(
                std::vector<Value>{Value(code), Value(Decimal(symbol)), Value(Decimal(100 * symbol)), Value("D")});
            lines.append(std::vector<Value>{Value(code), Value(Decimal(100 * symbol))});
        }
        rows.commit();
        lines.commit();
    };
    pairOf(2);
    EXPECT_EQ(readPair(books, buffer, folder.path()).added, 2);
    const PairRead again = readPair(books, buffer, folder.path());
    EXPECT_TRUE(again.added == 0 && again.skipped == 2);
    pairOf(3);
    const PairRead more = readPair(books, buffer, folder.path());
    EXPECT_TRUE(more.added == 1 && more.skipped == 2);
    EXPECT_EQ(buffer.rows.count(), 3);
    // 100, 200 and 300 make 600. Had the lines of the two skipped invoices been added again, the
    // sum would be 900 with the number of rows still right.
    Decimal debit;
    buffer.lines.all().forEach([&](const Doklfr& line) { debit += line.md; });
    EXPECT_EQ(debit, Decimal(600)) << "each invoice's lines once";
}

} // namespace
} // namespace obrix::invoices

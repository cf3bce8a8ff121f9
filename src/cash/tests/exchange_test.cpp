/*
 * Plays a cash desk's month from one installation to another and checks what arrives. The sender's
 * export closes the rows still open and writes a pair of DBF files, one with the documents and one
 * with their journal lines; the receiver takes the pair through the import form or directly by
 * readCashPair and storeCashPair. The fixture holds both sets of books and points the sender at
 * the receiver's exchange folder, so a test can export and import without copying files. When a
 * test ends, the fixture looks through both sets of books for faults, so a test must leave them
 * consistent. The later tests run the export form on the receiver's own books.
 */
#include "cash/commands.h"
#include "cash/rules/exchange_files.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "posting/rules/closing.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/numbering.h"
#include "posting/rules/posting_check.h"
#include "posting/rules/pre_posting.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/core/stand_in.h"
#include "support/ui/user.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;

// The period of the desks and of the documents here. It shows as 1203 in the names of the files
// and as 2012/03 in the journal and the messages.
constexpr Period march(201203);

// Gives both installations the same start. The number in cispop is the one that the next document
// takes: the first gets 10, the second 11, and the desk then stands at 12. Both paths of the
// exchange settings lead to one folder, so a form that exports and a form that imports meet there.
void prepareDesk(Books& books)
{
    test::useUsualSetting(books);
    books.pokl.all().edit([](Pokl& desk) {
        desk.cispo = true;
        desk.cispop = 10;
    });
    books.nastimp.append({.typimp = cashExchange, .soubvf = "vymena\\", .soubuc = "vymena\\"});
}

// Adds a document and posts the whole amount, so that nothing of it remains for the export to
// close. The row is read again at the end because posting changes it after addCashDocument has
// returned it.
Pokladna addPosted(Books& books, const Decimal& amount, Pokladna document = {})
{
    const Pokladna row = test::addCashDocument(books, amount, document);
    const auto payment = posting::Payment::of(row);
    // The posting locks are a temporary of this one statement, so the helper holds none of them
    // when a later step asks for its own.
    postPayment(books, payment, prePostPayment(books, payment, amount), row.obdpo, posting::zamkni_hkf(books, "P"));
    return books.pokladna.read(row.recno);
}

/// The sending installation, with its desk P1 in the usual setting and its rows numbered from 10 in one series.
struct Sender : test::Company {
    Sender() { prepareDesk(books); }

    // Returns the two paths, the documents first and the lines second; the tests rely on that
    // order as files[0] and files[1]. It also changes the sender's books, since rows that are
    // still open get closed and journaled.
    QStringList exportMarch() { return exportDesk(books, folder, "P1", march, posting::zamkni_hkf(books, "P")); }

    // CashExchange replaces this default with its own folder, so it holds only for a Sender that
    // stands alone.
    QString folder = startFolder / "vymena";
};

/// The receiving installation, whose user imports what the sender has put into its exchange folder.
struct CashExchange : test::FormTest {
    CashExchange()
    {
        // The sender has prepared its own desk by now, as members are built before this body runs.
        // Both sides thus know desk P1 and number from 10.
        prepareDesk(books);
        QDir().mkpath(startFolder / "vymena");
        sender.folder = startFolder / "vymena";
    }
    // The check runs here so that it follows the last step of every test of the fixture. The
    // members still exist while this body runs, so the sender's books can be read as well.
    ~CashExchange() override
    {
        EXPECT_EQ(test::faultsOf(books, waived), test::noFaults);
        // The sender's closed rows wait for the receiver's posting: the posting check lists them.
        EXPECT_EQ(test::faultsOf(sender.books, {test::Rule::PaymentsArePosted}), test::noFaults);
    }

    // Starts a command as the user would and hands back the same user, so that a test can chain
    // the keys and answers which the form expects in order.
    test::User& run(const QString& command) { return user.run(addCommands, command); }
    // Read anew at each call, so an expectation sees the desk as the last import left it.
    Pokl desk() { return books.pokl.find(Pokl::Drupo == "P1").value(); }
    std::vector<Pokladna> documents() { return books.pokladna.rows(); }

    Sender sender;
    // Rules that a test lets the receiver's books break. Tests that export from these books waive
    // PaymentsArePosted, because their closed rows wait for a posting elsewhere.
    std::set<test::Rule> waived;
};

// Three exports of the same month grow from two rows to four and then stay the same. The import
// has to take the difference each time: 2, 2 and 0 rows.
TEST_F(CashExchange, CarriesAMonthTwiceAndTakesOnlyWhatIsNew)
{
    addPosted(sender.books, 1000);
    test::addCashDocument(sender.books, -250);
    const QStringList files = sender.exportMarch();
    EXPECT_THAT(files, ElementsAre(sender.folder + "/PO_P1_1203.DBF", sender.folder + "/PD_P1_1203.DBF"));
    EXPECT_EQ(formats::DbfFile(files[0]).size(), 2);
    EXPECT_EQ(formats::DbfFile(files[1]).size(), 2);
    // The first two lines come from the posting of 1000. The last two come from the export, which
    // closes the open expense of 250 against 39520; an open receipt would go to 39510.
    EXPECT_THAT(journalOf(sender.books), ElementsAre("2012/03 21100 MD 1000,00", "2012/03 60200 DAL 1000,00",
                                                     "2012/03 21100 DAL 250,00", "2012/03 39520 MD 250,00"));
    const Pokladna closed = sender.books.pokladna.find(Pokladna::Cvupo == 11).value();
    EXPECT_TRUE(closed.zrupo && closed.stapo);
    EXPECT_EQ(closed.anupo, 39520);

    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Bylo nahráno 2 nových pohybů.").finish();
    // Only the lines of the posted document are carried over. The 250 that the export journaled on
    // the sender's side is left out, and its row arrives open with the whole -250, so that the
    // receiver can still post it.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 1000,00", "2012/03 60200 DAL 1000,00"));
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(documents()[1].zbypo, Decimal(-250));
    EXPECT_FALSE(documents()[1].zrupo);
    // The open row counts in the balance too: 1000 - 250 = 750. The desk's next number moves past
    // the received 10 and 11 to 12.
    EXPECT_EQ(desk().zustpo, Decimal(750));
    EXPECT_EQ(desk().cispop, 12);

    // These become numbers 12 and 13. The next file holds all four rows of the month, and the
    // receiver must pass over the two that it has.
    addPosted(sender.books, 300);
    test::addCashDocument(sender.books, -100);
    sender.exportMarch();
    // The additional question comes because the desk already holds posted rows of this period. On
    // the first import there were none, so the form asked only once.
    run("imppokl").press(Qt::Key_Return).yes("jsou již zaúčtované pohyby.").yes("Přejete si nahrát pokladnu P1");
    user.ok("Bylo nahráno 2 nových pohybů.").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 1000,00", "2012/03 60200 DAL 1000,00",
                                              "2012/03 21100 MD 300,00", "2012/03 60200 DAL 300,00"));
    // 750 + 300 - 100 = 950. Had the first two rows been counted again, it would be 1700.
    EXPECT_EQ(desk().zustpo, Decimal(950));
    EXPECT_EQ(desk().cispop, 14);

    sender.exportMarch();
    run("imppokl").press(Qt::Key_Return).yes("Nahrát další platby ?").yes("Přejete si nahrát pokladnu P1");
    user.ok("Nebyly nahrány žádné nové pohyby.").finish();
    EXPECT_EQ(documents().size(), 4u);

    run("imppokl").press(Qt::Key_Return).no("Nahrát další platby ?").ok("Pokladna nebyla nahrána.").finish();
    // A reader that shares no code with ours opens the file too. The later exports wrote under the
    // same name, so the first path now leads to the file with four rows.
    const QString read = test::runPython("import dbfread, sys\nprint(len(dbfread.DBF(sys.argv[1])))", {files[0]});
    EXPECT_EQ(read.trimmed(), "4");
}

// The receiver's user finds that the sender's expense was a receipt and corrects it: the pair read again still knows
// it.
TEST_F(CashExchange, APairReadAgainDoesNotBringARowThatTheUserCorrectedSince)
{
    addPosted(sender.books, 1000);
    test::addCashDocument(sender.books, -250);
    sender.exportMarch();
    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    user.ok("Bylo nahráno 2 nových pohybů.").finish();
    // The row is changed in its CZK columns and its currency columns together, and its remainder
    // turns from -250 to 250. Comparing amounts would therefore no longer find it; the mark that
    // the import left in tip still does.
    books.pokladna.where(Pokladna::Cvupo == 11).edit([](Pokladna& row) {
        row.caspop = row.caspopm = row.zbypo = row.zbypom = 250;
        row.caspov = row.caspovm = 0;
    });
    // The row was edited directly in its table, so the balance has to follow by hand: 1000 + 250 =
    // 1250 in place of 750. It must still be 1250 after the second import.
    books.pokl.all().edit([](Pokl& desk) { desk.zustpo = 1250; });

    run("imppokl").press(Qt::Key_Return).yes("Nahrát další platby ?").yes("Přejete si nahrát pokladnu P1");
    user.ok("Nebyly nahrány žádné nové pohyby.").finish();
    EXPECT_EQ(documents().size(), 2u);
    EXPECT_EQ(desk().zustpo, Decimal(1250));
}

TEST_F(CashExchange, ReceivesOpenRowsWholeWithTheirCurrencyAndSplitDocumentsLinked)
{
    // Both installations need the desk, in the same currency, or the pair would be refused. The
    // accounts in stapop and stapov are where the export closes open receipts and open expenses.
    for (Books* each : {&books, &sender.books})
        each->pokl.append(
            {.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .cizmpo = true, .menapo = "EUR"});
    // The receiving desk keeps its money in a centre of its own.
    books.pokl.where(Pokl::Drupo == "E1").edit([](Pokl& desk) { desk.strpo = 5; });
    // Half of 400 is posted; the euro receipt and the split document's second line are not posted at all.
    const Pokladna half = test::addCashDocument(sender.books, 400);
    const auto payment = posting::Payment::of(half);
    // The two amounts of 200 post half of the document, so the sender is left with a remainder of
    // 200 for the export to close.
    postPayment(sender.books, payment, prePostPayment(sender.books, payment, 200), march, Decimal(200), Decimal(200),
                posting::zamkni_hkf(sender.books, "P"));
    // 100 euros at a rate of 25.000 make the 2500 in CZK; fromScaled(25000, 3) is 25000 with three
    // decimal places.
    test::addCashDocument(sender.books, 2500, {.oznpo = "E1", .caspopm = 100, .kurspo = Decimal::fromScaled(25000, 3)});
    const Pokladna header = test::addCashDocument(sender.books, 90, {.hlav = true, .typpo = "R"});
    // Adds one line of the split document. It shares the header's number, is tied to the header by
    // idh and is told from its siblings by dpor. Its row gets an ID of its own, which the export
    // sends along and the receiver keeps in tip.
    const auto line = [&](int order, const Decimal& amount) {
        Pokladna row = sender.books.pokladna.append({.idh = header.id,
                                                     .dpor = order,
                                                     .obdpo = march,
                                                     .cvupo = header.cvupo,
                                                     .oznpo = "P1",
                                                     .typpo = "U",
                                                     .caspop = amount,
                                                     .zbypo = amount,
                                                     .anupo = 21100,
                                                     .menapo = "Kč",
                                                     .caspopm = amount,
                                                     .kurspo = 1,
                                                     .zbypom = amount});
        row.id = posting::newDocumentId(sender.books.pokladna, "P");
        return sender.books.pokladna.update(sender.books.pokladna.read(row.recno), row);
    };
    const Pokladna first = line(1, 60);
    line(2, 30);
    const auto firstPayment = posting::Payment::of(first);
    postPayment(sender.books, firstPayment, prePostPayment(sender.books, firstPayment, 60), march,
                posting::zamkni_hkf(sender.books, "P"));
    // The lines of 60 and 30 take up the whole 90, so the header must have no remainder. Otherwise
    // the export would close 90 on the header in addition to what it closes on the lines.
    sender.books.pokladna.edit(header, [](Pokladna& row) { row.zbypo = row.zbypom = 0; });
    sender.exportMarch();
    exportDesk(sender.books, sender.folder, "E1", march, posting::zamkni_hkf(sender.books, "P"));

    const QString folder = sender.folder;
    const CashPair pair = readCashPair(folder + "/PO_P1_1203.DBF", folder + "/PD_P1_1203.DBF");
    // Four rows are stored: document 10, the header 11 and its two lines. The lines count as rows
    // of their own here, although they carry the header's number.
    EXPECT_EQ(storeCashPair(books, pair, posting::zamkni_hkf(books, "P")), 4);
    EXPECT_EQ(storeCashPair(books, readCashPair(folder + "/PO_E1_1203.DBF", folder + "/PD_E1_1203.DBF"),
                            posting::zamkni_hkf(books, "P")),
              1);

    // The header and its lines have the same number, so the order decides which one is meant; 0 is
    // the header or a document that is not split.
    const auto stored = [&](qint64 row, int order = 0) {
        return books.pokladna.find(Pokladna::Cvupo == row && Pokladna::Dpor == order).value();
    };
    // A document that is only partly posted arrives wholly open: the remainder is the full 400,
    // and the journal below has no line for the 200 that the sender posted.
    EXPECT_EQ(stored(10).zbypo, Decimal(400));
    const Pokladna receivedHeader = stored(11);
    EXPECT_TRUE(receivedHeader.hlav && receivedHeader.zrupo);
    // The line points to the header by the ID which that header has in these books, while the IDs
    // of the sender stay readable in tip.
    EXPECT_EQ(stored(11, 1).idh, receivedHeader.id);
    // Each keeps the month and the sender's ID it came with.
    EXPECT_EQ(receivedHeader.tip, "PO_P1_1203 " + header.id);
    EXPECT_EQ(stored(11, 1).tip, "PO_P1_1203 " + first.id);
    EXPECT_TRUE(stored(11, 1).zrupo);
    EXPECT_EQ(stored(11, 2).zbypo, Decimal(30));
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21100 MD 60,00", "2012/03 60200 DAL 60,00"));
    // 400 + 90 = 490. The lines of 60 and 30 only divide the header's amount, so counting them as
    // well would give 580.
    EXPECT_EQ(desk().zustpo, Decimal(490));
    EXPECT_EQ(desk().cispop, 12);

    const Pokladna euros = books.pokladna.find(Pokladna::Oznpo == "E1").value();
    EXPECT_EQ(euros.menapo, "EUR");
    EXPECT_EQ(euros.kurspo, Decimal::fromScaled(25000, 3));
    EXPECT_EQ(euros.zbypom, Decimal(100));
    // The centre comes from the receiving desk and not from the file, since the sender's desk was
    // set up without one.
    EXPECT_EQ(euros.strpo, 5);
    const Pokl euroDesk = books.pokl.find(Pokl::Drupo == "E1").value();
    // A foreign desk keeps two balances, zustpo in CZK and zustmpo in its own currency. The
    // receipt adds 2500 to the one and 100 to the other.
    EXPECT_EQ(euroDesk.zustpo, Decimal(2500));
    EXPECT_EQ(euroDesk.zustmpo, Decimal(100));
}

/// A desk's pair that the receiver keeps in another currency.
struct CurrencyCase {
    const char* desk;
    const char* sent;
    const char* kept;
};

// Crown rows set a foreign desk's balance in its currency from their CZK figures, and foreign rows a crown desk's.
TEST_F(CashExchange, RefusesAPairInAnotherCurrencyThanTheDeskAndLeavesItsFiles)
{
    // With mazat on, an accepted pair would be turned into backups. Only so does it mean something
    // that the refused files are still there and no backup appears.
    books.nastimp.all().edit([](Nastimp& settings) { settings.mazat = true; });
    // Crowns into a foreign desk, a foreign currency into a crown desk, and one foreign currency
    // into another. The last shows that comparing the flag cizmpo would not do, as both desks have
    // it set.
    const CurrencyCase cases[] = {{"E1", "Kč", "EUR"}, {"E2", "EUR", "Kč"}, {"E3", "EUR", "USD"}};
    for (const auto& [code, sent, kept] : cases) {
        SCOPED_TRACE(code);
        const auto deskIn = [&, code](const QString& currency) {
            return Pokl{.drupo = code,
                        .uctpo = 21110,
                        .stapop = 39510,
                        .stapov = 39520,
                        .cizmpo = currency != "Kč",
                        .menapo = currency};
        };
        sender.books.pokl.append(deskIn(sent));
        books.pokl.append(deskIn(kept));
        test::addCashDocument(sender.books, 2500,
                              QString(sent) == "Kč"
                                  ? Pokladna{.oznpo = code}
                                  : Pokladna{.oznpo = code, .caspopm = 100, .kurspo = Decimal::fromScaled(25000, 3)});
        const QStringList files =
            exportDesk(sender.books, sender.folder, code, march, posting::zamkni_hkf(sender.books, "P"));
        const QByteArray documentBytes = test::readFile(files[0]), lineBytes = test::readFile(files[1]);
        const QString refusal = "Soubor PO_" + QString(code) + "_1203.DBF: pohyby v " + sent +
                                " nelze nahrát do pokladny " + code + ", která je vedena v " + kept + ".";

        // The refusal comes right after the file is chosen, before the form asks whether to
        // import. Below, storing the pair without the form must give the same words.
        run("imppokl").press(Qt::Key_Return).ok(refusal).finish();
        EXPECT_EQ(test::refusalOf(
                      [&] { storeCashPair(books, readCashPair(files[0], files[1]), posting::zamkni_hkf(books, "P")); }),
                  refusal);
        EXPECT_EQ(test::readFile(files[0]), documentBytes);
        EXPECT_EQ(test::readFile(files[1]), lineBytes);
        EXPECT_THAT(QDir(sender.folder).entryList({"*.BAK"}), IsEmpty());
        // Each case starts with a folder that holds only its own pair, so that Return in the form
        // cannot choose the files of an earlier one.
        QFile::remove(files[0]);
        QFile::remove(files[1]);
    }
    EXPECT_THAT(documents(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
}

/// A documents file with one changed record.
struct BadPair {
    const char* what;
    // Gets copies of the sent rows and lines and may change or empty either of them. The refusal
    // is a part of the message that the user must see.
    std::function<void(std::vector<Pokladna>&, std::vector<Hlaknif>&)> change;
    const char* refusal;
};

// The cases rely on the pair that the test sends: documents[0] is the posted document 10,
// documents[1] the open document 11, and both lines belong to document 10. Messages count records
// from 1, so a change at index 1 is reported as věta 2. In the case of unbalanced lines, 1000 on
// one side meets 999 on the other.
const BadPair badPairs[] = {
    {"two desks", [](auto& documents, auto&) { documents[1].oznpo = "P2"; }, "PO_P1_1203.DBF, věta 2: jiná pokladna"},
    {"two periods", [](auto& documents, auto&) { documents[1].obdpo = Period(201204); }, "věta 2: jiná pokladna"},
    {"unbalanced lines", [](auto&, auto& lines) { lines[1].dal = 999; }, "řádky dokladu 10 nejsou vyrovnané"},
    {"no documents", [](auto& documents, auto&) { documents.clear(); }, "neobsahuje žádné pohyby"},
    {"receipt and expense", [](auto& documents, auto&) { documents[1].caspop = 5; },
     "PO_P1_1203.DBF, věta 2: doklad má příjem i výdej."},
    // A line is stored under the header that came before it; without one it would stand as a document of its own that
    // the desk's balance never took.
    {"a line without its header", [](auto& documents, auto&) { documents[1].idh = "P0000000099"; },
     "PO_P1_1203.DBF, věta 2: řádek rozpisu nemá v souboru před sebou hlavičku svého dokladu."},
    // Such as the lines file of an earlier export of the month, before the document was posted.
    {"posted without lines", [](auto&, auto& lines) { lines.clear(); },
     "PO_P1_1203.DBF, věta 1: doklad 10 je zaúčtovaný, ale soubor PD_P1_1203.DBF nemá jeho účetní řádky."},
};

TEST_F(CashExchange, RefusesABadPairWholeAndStoresNothing)
{
    addPosted(sender.books, 1000);
    test::addCashDocument(sender.books, -250);
    const QStringList files = sender.exportMarch();
    const std::vector<Pokladna> sent = formats::DbfFile(files[0]).rows<Pokladna>();
    const std::vector<Hlaknif> sentLines = formats::DbfFile(files[1]).rows<Hlaknif>();
    for (const BadPair& bad : badPairs) {
        SCOPED_TRACE(bad.what);
        // Each case changes a fresh copy, so the damage of one does not carry into the next and
        // the refusal belongs to that case alone.
        auto changedDocuments = sent;
        auto changedLines = sentLines;
        bad.change(changedDocuments, changedLines);
        formats::writeDbf(files[0], Dataset::of(changedDocuments));
        formats::writeDbf(files[1], Dataset::of(changedLines));
        // No question is answered here: these faults show as the pair is read. The cases below
        // that answer yes first are found only as the pair is stored, where whatever was already
        // written must be undone.
        run("imppokl").press(Qt::Key_Return).ok(bad.refusal).finish();
    }
    // A line on an account that our chart lacks is found as the pair is stored, and nothing of it is kept.
    auto foreignAccount = sentLines;
    foreignAccount[1].ucet = 99999;
    formats::writeDbf(files[0], Dataset::of(sent));
    formats::writeDbf(files[1], Dataset::of(foreignAccount));
    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1");
    user.ok("PD_P1_1203.DBF, věta 2: účet 99999 není v účtovém rozvrhu.").finish();
    // So is a posted tax document of a kind that our list lacks, whose VAT the return would not know.
    auto foreignKind = sent;
    foreignKind[0].typpo = "D";
    foreignKind[0].dddpo = "Q9";
    formats::writeDbf(files[0], Dataset::of(foreignKind));
    formats::writeDbf(files[1], Dataset::of(sentLines));
    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1");
    user.ok("PO_P1_1203.DBF, věta 1: chybný druh daňového dokladu Q9.").finish();
    // And one whose bases and VAT leave most of its amount out.
    foreignKind[0].dddpo = "B6";
    formats::writeDbf(files[0], Dataset::of(foreignKind));
    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1");
    user.ok("PO_P1_1203.DBF, věta 1: základy a DPH daňového dokladu neodpovídají jeho částce.").finish();
    // A name longer than ours is refused, not cut; so is a file that is no table.
    formats::writeDbf(files[0], Dataset({{"OZNPO", FieldType::Text, 2},
                                         {"OBDPO", FieldType::Number, 6},
                                         {"CVUPO", FieldType::Number, 10},
                                         {"NAZPO", FieldType::Text, 40}},
                                        {{"P1", 201203, 10, QString(31, u'x')}}));
    // The 31 characters fit the file's own column of 40, so the file is sound and the refusal
    // comes from the length of our field.
    run("imppokl").press(Qt::Key_Return).ok("věta 1: pole NAZPO má nepřípustnou hodnotu.").finish();
    // A date of no day is a damaged record, named as such.
    formats::writeDbf(files[0],
                      Dataset({{"OZNPO", FieldType::Text, 2},
                               {"OBDPO", FieldType::Number, 6},
                               {"CVUPO", FieldType::Number, 10},
                               {"DATPO", FieldType::Date, 8}},
                              {{"P1", 201203, 10, QDate(2012, 3, 1)}, {"P1", 201203, 11, QDate(2012, 3, 1)}}));
    // A QDate holds no such day, so the bad date is patched into the finished file. The last
    // occurrence belongs to the second record, which the message must name; 2013 is no leap year,
    // and eight characters replace eight, so the rest of the file keeps its place.
    QByteArray leapless = formats::readBytes(files[0]);
    leapless.replace(leapless.lastIndexOf("20120301"), 8, "20130229");
    formats::writeBytes(files[0], leapless);
    run("imppokl").press(Qt::Key_Return).ok("Soubor " + files[0] + ": záznam 2 má poškozené pole DATPO.").finish();
    formats::writeBytes(files[0], "not a table");
    run("imppokl").press(Qt::Key_Return).ok("PO_P1_1203.DBF nelze načíst.").finish();
    // A cash book of another program is listed too, but has no partner.
    QFile::remove(files[0]);
    formats::writeBytes(sender.folder + "/POKLADNA.DBF", "");
    run("imppokl").press(Qt::Key_Return).ok("Nenašel jsem oba exportované soubory").finish();
    EXPECT_THAT(documents(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
}

// The receiver keeps centres and jobs on 602: a line on a centre or job of the sender's that our lists lack would
// stand in the journal under a code that no report can name.
TEST_F(CashExchange, RefusesALineOfACentreOrJobThatTheReceiverLacks)
{
    // These settings are made in the receiver's books alone. The sender's lines are therefore
    // posted without any centre or job, and the test writes the codes into the file itself.
    configure([](Dod& company) { company.dstr = company.dzak = true; });
    books.syucty.where(Syucty::Sucet == 602).edit([](Syucty& account) { account.sstred = account.szakaz = true; });
    books.str.append({.scis = 7});
    books.uzakaz.append({.zcis = "Z1"});
    addPosted(sender.books, 1000);
    const QStringList files = sender.exportMarch();
    const std::vector<Hlaknif> sent = formats::DbfFile(files[1]).rows<Hlaknif>();
    // The cases change the second line, which must be the one on 602, because only that account
    // was set to keep centres and jobs.
    ASSERT_EQ(sent[1].ucet, 60200);
    // Each case pairs one known code with one unknown, so the message shows which of the two
    // checks has refused the line.
    const struct {
        int centre;
        const char* job;
        const char* refusal;
    } cases[] = {
        {999, "Z1", "Soubor PD_P1_1203.DBF, věta 2: středisko 999 není v číselníku středisek."},
        {7, "Z9", "Soubor PD_P1_1203.DBF, věta 2: zakázka Z9 není v číselníku zakázek."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refusal);
        std::vector<Hlaknif> lines = sent;
        lines[1].str = each.centre;
        lines[1].zak = each.job;
        formats::writeDbf(files[1], Dataset::of(lines));
        EXPECT_EQ(test::refusalOf(
                      [&] { storeCashPair(books, readCashPair(files[0], files[1]), posting::zamkni_hkf(books, "P")); }),
                  each.refusal);
        EXPECT_THAT(documents(), IsEmpty());
        EXPECT_THAT(journalOf(books), IsEmpty());
    }

    // The same line with both codes known goes through, which shows that the refusals above came
    // from the codes and from nothing else in the changed file.
    std::vector<Hlaknif> known = sent;
    known[1].str = 7;
    known[1].zak = "Z1";
    formats::writeDbf(files[1], Dataset::of(known));
    EXPECT_EQ(storeCashPair(books, readCashPair(files[0], files[1]), posting::zamkni_hkf(books, "P")), 1);
    const Hlaknif revenue = books.hlaknif.find(Hlaknif::Ucet == 60200).value();
    EXPECT_EQ(std::pair(revenue.str, revenue.zak), std::pair(7, QString("Z1")));
}

// A receiver that is no VAT payer stores no tax document, as its entry form stores none, posted or left open.
TEST_F(CashExchange, AReceiverThatIsNoVatPayerRefusesATaxDocumentWhole)
{
    configure([](Dod& company) { company.ddph = false; });
    addPosted(sender.books, 1000);
    test::addCashDocument(sender.books, -250);
    const QStringList files = sender.exportMarch();
    const std::vector<Pokladna> sent = formats::DbfFile(files[0]).rows<Pokladna>();
    // Record 0 is the posted document and record 1 the open one, so both ways of storing a row are
    // tried.
    for (const std::size_t at : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(at);
        std::vector<Pokladna> documents = sent;
        documents[at].typpo = "D";
        formats::writeDbf(files[0], Dataset::of(documents));
        EXPECT_EQ(test::refusalOf(
                      [&] { storeCashPair(books, readCashPair(files[0], files[1]), posting::zamkni_hkf(books, "P")); }),
                  "Soubor PO_P1_1203.DBF, věta " + QString::number(at + 1) +
                      ": Firma není plátcem DPH, daňový doklad nelze uložit.");
        // The local vector of the same name hides the fixture's method, so this-> is needed to ask
        // the books.
        EXPECT_THAT(this->documents(), IsEmpty());
        EXPECT_THAT(journalOf(books), IsEmpty());
    }
}

TEST_F(CashExchange, DoesNotJournalAgainWhatAPeriodClosingHasClosed)
{
    test::addCashDocument(sender.books, 1000);
    // The closing moves the open 1000 to 39510 before the export runs. The export must then find
    // no remainder: the journal stays as it was and the row keeps the account that the closing
    // gave it.
    posting::moveRemainders(sender.books, posting::Book::Cash, march, {}, posting::zamkni_hkf(sender.books, "P"));
    const QStringList closed = journalOf(sender.books);
    sender.exportMarch();
    EXPECT_EQ(journalOf(sender.books), closed);
    const Pokladna row = sender.books.pokladna.row();
    EXPECT_TRUE(row.zrupo && row.stapo);
    EXPECT_EQ(row.zbypo, 0);
    EXPECT_EQ(row.anupo, 39510);
}

TEST_F(CashExchange, ThePostingCheckKnowsTheLinesOfASplitDocumentsRestThatTheExportClosed)
{
    // 60 of the 90 are split off and posted; the export closes the rest of 30 on the header.
    const Pokladna header = test::addCashDocument(sender.books, 90, {.hlav = true, .typpo = "R"});
    const Pokladna line = sender.books.pokladna.append({.id = posting::newDocumentId(sender.books.pokladna, "P"),
                                                        .idh = header.id,
                                                        .dpor = 1,
                                                        .obdpo = march,
                                                        .cvupo = header.cvupo,
                                                        .oznpo = "P1",
                                                        .typpo = "U",
                                                        .caspop = 60,
                                                        .zbypo = 60,
                                                        .anupo = 21100,
                                                        .menapo = "Kč",
                                                        .caspopm = 60,
                                                        .kurspo = 1,
                                                        .zbypom = 60});
    const auto payment = posting::Payment::of(line);
    postPayment(sender.books, payment, prePostPayment(sender.books, payment, 60), march,
                posting::zamkni_hkf(sender.books, "P"));
    // 90 - 60 = 30 is left on the header. The next export closes just this rest, and the journal
    // has it under the header's ID.
    sender.books.pokladna.edit(header, [](Pokladna& row) { row.zbypo = row.zbypom = 30; });
    sender.exportMarch();
    ASSERT_THAT(journalOf(sender.books, Hlaknif::Did == header.id),
                ElementsAre("2012/03 21100 MD 30,00", "2012/03 39510 DAL 30,00"));
    // The header stands for 90 but has journal lines for 30 only. The check has to accept this, as
    // the other 60 are journaled under the line's ID.
    EXPECT_THAT(posting::postingMismatches(sender.books, posting::Book::Cash), IsEmpty());

    // A line of the split document changed by hand is still found.
    const auto cashLine = Hlaknif::Did == line.id && Hlaknif::Ucet == 21100;
    // 50 instead of 60 on the cash side makes one document disagree with its journal lines, so
    // exactly one mismatch is expected.
    sender.books.hlaknif.where(cashLine).edit([](Hlaknif& row) { row.md = 50; });
    EXPECT_THAT(posting::postingMismatches(sender.books, posting::Book::Cash), testing::SizeIs(1));
    // The amount is put back because the fixture looks for faults in the sender's books when the
    // test ends.
    sender.books.hlaknif.where(cashLine).edit([](Hlaknif& row) { row.md = 60; });
}

TEST_F(CashExchange, WithoutTheAccountOfUnidentifiedPaymentsTheExportWritesAndClosesNothing)
{
    addPosted(sender.books, 1000);
    // An open expense, so the export needs the desk's account in stapov; for a receipt it would
    // need the one in stapop.
    const Pokladna open = test::addCashDocument(sender.books, -250);
    const QStringList posted = journalOf(sender.books);
    sender.books.anucty.where(Anucty::Aucet == 39520).remove();
    // None, or one that the chart has lost.
    for (const int missing : {0, 39520}) {
        SCOPED_TRACE(missing);
        sender.books.pokl.all().edit([&](Pokl& desk) { desk.stapov = missing; });
        EXPECT_THAT([&] { sender.exportMarch(); },
                    testing::ThrowsMessage<Refusal>(testing::StrEq(
                        "U pokladny P1 chybí účet neidentifikovaných plateb výdajů. Export nebyl proveden.")));
        EXPECT_FALSE(QFileInfo::exists(sender.folder + "/PO_P1_1203.DBF"));
        EXPECT_FALSE(QFileInfo::exists(sender.folder + "/PD_P1_1203.DBF"));
        // The whole row is compared, not just its remainder, so a flag or an account set before
        // the refusal would show as well.
        EXPECT_EQ(sender.books.pokladna.read(open.recno), open);
        EXPECT_EQ(journalOf(sender.books), posted);
    }
}

// The desk's code names the pair's files: a code that would lead them into another folder exports nothing.
TEST_F(CashExchange, ADeskWhoseCodeCannotNameAFileWritesAndClosesNothing)
{
    // The folders exist so that such a file could really be written. With the code P/ the name
    // would become PO_P/_1203.DBF, a file inside PO_P, and without the folder the export would
    // fail for another reason.
    for (const QString folder : {"PO_P", "PD_P"})
        QDir(sender.folder).mkpath(folder);
    for (const QString code : {"P/", "P\\", "P:"}) {
        SCOPED_TRACE(code.toStdString());
        sender.books.pokl.append(Pokl{.drupo = code, .uctpo = 21110, .stapop = 39510, .stapov = 39520});
        const Pokladna open = test::addCashDocument(sender.books, -250, Pokladna{.oznpo = code});
        EXPECT_EQ(test::refusalOf([&] {
                      exportDesk(sender.books, sender.folder, code, march, posting::zamkni_hkf(sender.books, "P"));
                  }),
                  "Pokladnu " + code + " nelze exportovat: její označení nemůže být součástí názvu souboru.");
        // Only files are listed, since the two folders made above are meant to be there.
        EXPECT_THAT(QDir(sender.folder).entryList(QDir::Files), IsEmpty());
        EXPECT_THAT(QDir(sender.folder + "/PO_P").entryList(QDir::Files), IsEmpty());
        EXPECT_EQ(sender.books.pokladna.read(open.recno), open);
    }
    EXPECT_THAT(journalOf(sender.books), IsEmpty());
}

TEST_F(CashExchange, AnExportWhoseLineFileCannotBeWrittenLeavesTheEarlierPairAsItWas)
{
    addPosted(sender.books, 1000);
    const QStringList files = sender.exportMarch();
    // The second document makes the new documents file differ from the earlier one: it would hold
    // two rows. The single row expected below thus proves that the earlier file was not replaced.
    addPosted(sender.books, 300);
    const QStringList posted = journalOf(sender.books);
    // Where the lines should go, something that no file can replace.
    QFile::remove(files[1]);
    QDir().mkpath(files[1]);
    // The lines fail to be written while the documents could be. Replacing one file and not the
    // other would leave documents and lines of two different exports side by side.
    EXPECT_THROW(sender.exportMarch(), FileError);
    EXPECT_EQ(formats::DbfFile(files[0]).size(), 1);
    EXPECT_EQ(journalOf(sender.books), posted);
    QDir(files[1]).removeRecursively();
}

// The rows of the earlier pair are closed here already: while the receiver may not have taken it, a later export
// whose rows cannot be closed must not take it away.
TEST_F(CashExchange, AnExportWhoseRowsCannotBeClosedLeavesTheEarlierPairAsItWas)
{
    test::addCashDocument(sender.books, 1000);
    const QStringList files = sender.exportMarch();
    const QByteArray documents = test::readFile(files[0]), lines = test::readFile(files[1]);
    // This new open row gives the failing export something to close; the first one is closed
    // already by the export above.
    test::addCashDocument(sender.books, 300);
    const QStringList posted = journalOf(sender.books);
    // Passed to exportDesk as its last argument, this stops the export at a row as if someone else
    // had changed the document in the meantime.
    const auto failing = [](const Pokladna&) { throw Refusal("Doklad mezitím změnil jiný uživatel."); };
    const auto exportFailing = [&] {
        return exportDesk(sender.books, sender.folder, "P1", march, posting::zamkni_hkf(sender.books, "P"), failing);
    };
    EXPECT_THROW(exportFailing(), Refusal);
    // Both files are compared byte by byte, so a pair that was rewritten with the new row would be
    // noticed.
    EXPECT_EQ(std::pair(test::readFile(files[0]), test::readFile(files[1])), std::pair(documents, lines));
    EXPECT_EQ(journalOf(sender.books), posted);

    // Without an earlier pair, none is left.
    for (const QString& file : files)
        QFile::remove(file);
    EXPECT_THROW(exportFailing(), Refusal);
    EXPECT_FALSE(QFileInfo::exists(files[0]) || QFileInfo::exists(files[1]));

    // The failed attempts must leave nothing that hinders a later one: the same two files appear,
    // now with the 1000 and the 300.
    EXPECT_EQ(sender.exportMarch(), files);
    EXPECT_EQ(formats::DbfFile(files[0]).size(), 2);
}

TEST_F(CashExchange, ARowThatTheFileHoldsTwiceIsTakenOnce)
{
    test::addCashDocument(sender.books, 250);
    const QStringList files = sender.exportMarch();
    std::vector<Pokladna> sent = formats::DbfFile(files[0]).rows<Pokladna>();
    // The copy has the same ID as the first row, and by that the import knows it. Taken twice, it
    // would bring the balance to 500 and not 250.
    sent.push_back(sent.front());
    formats::writeDbf(files[0], Dataset::of(sent));
    EXPECT_EQ(storeCashPair(books, readCashPair(files[0], files[1]), posting::zamkni_hkf(books, "P")), 1);
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_EQ(desk().zustpo, Decimal(250));
    EXPECT_EQ(desk().cispop, 11);
}

// The sender's desk went below zero where a document was not typed in; the receiver's entry would refuse it.
TEST_F(CashExchange, RefusesWholeAPairAfterWhoseDocumentTheDeskIsBelowZero)
{
    addPosted(sender.books, 100);
    test::addCashDocument(sender.books, -300);
    const QStringList files = sender.exportMarch();
    run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1 za období 2012/03");
    // After the first record the desk holds 100, after the second 100 - 300 = -200, so the message
    // names record 2. The first record must not stay behind either, although it alone would be
    // acceptable.
    user.ok("Soubor PO_P1_1203.DBF, věta 2: Zůstatek je menší než nula !").finish();
    EXPECT_THAT(documents(), IsEmpty());
    EXPECT_THAT(journalOf(books), IsEmpty());
    EXPECT_TRUE(desk().zustpo.isZero());
    EXPECT_TRUE(QFile::exists(files[0]));
}

// Each document looked through all the lines for its own: a month of a busy desk took many minutes.
TEST(CashPairs, ReadsTheLinesOfManyDocumentsInLinearTime)
{
    const QTemporaryDir folder;
    // With 20000 documents and 40000 lines, a search through all the lines for each document would
    // take 800 million comparisons.
    const int count = 20000;
    std::vector<std::vector<Value>> documents, lines;
    for (int row = 1; row <= count; ++row) {
        // The letter and ten digits make 11 characters, exactly the width of the ID and DID
        // columns below.
        const QString id = "P" + QString::number(row).rightJustified(10, u'0');
        documents.push_back({"P1", 201203, row, Decimal(10), id});
        // The two lines of a document are tied to it in different ways: the first by type, desk
        // and number with an empty ID, the second by the ID alone. The reader must find both and
        // put them together in file order.
        lines.push_back({"PP", "P1", row, Decimal(10), Decimal(), ""});
        lines.push_back({"", "", 0, Decimal(), Decimal(10), id});
    }
    const QString documentFile = folder.filePath("PO_P1_1203.DBF"), lineFile = folder.filePath("PD_P1_1203.DBF");
    formats::writeDbf(documentFile, Dataset({{"OZNPO", FieldType::Text, 2},
                                             {"OBDPO", FieldType::Number, 6},
                                             {"CVUPO", FieldType::Number, 10},
                                             {"CASPOP", FieldType::Number, 14, 2},
                                             {"ID", FieldType::Text, 11}},
                                            documents));
    formats::writeDbf(lineFile, Dataset({{"DTYP", FieldType::Text, 2},
                                         {"DDRUH", FieldType::Text, 2},
                                         {"DINTCIS", FieldType::Number, 10},
                                         {"MD", FieldType::Number, 16, 2},
                                         {"DAL", FieldType::Number, 16, 2},
                                         {"DID", FieldType::Text, 11}},
                                        lines));
    QElapsedTimer timer;
    timer.start();
    const CashPair pair = readCashPair(documentFile, lineFile);
    // The limit is wide so that a slow machine passes, while time that grows with the square of
    // the count does not.
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_EQ(pair.documents.size(), std::size_t(count));
    // The last document is asked for because a search that starts from the beginning would have
    // the longest way to its lines.
    const std::vector<Hlaknif> last = pair.linesOf(pair.documents.back());
    ASSERT_EQ(last.size(), 2u) << "one found by its place, one by its ID, in file order";
    EXPECT_EQ(last[0].md, Decimal(10));
    EXPECT_EQ(last[1].dal, Decimal(10));
}

TEST_F(CashExchange, TakesOnlyAPairOfTheCashPeriod)
{
    test::addCashDocument(sender.books, 100);
    const QStringList files = sender.exportMarch();
    // The pair is read while the period still fits, so that the store below can be tried after the
    // receiver's period has moved.
    const CashPair pair = readCashPair(files[0], files[1]);
    const struct {
        const char* what;
        std::function<void(Books&)> move;
    } cases[] = {
        {"the company's period", [](Books& at) { at.dod.edit([](Dod& company) { company.dobdp = Period(201204); }); }},
        {"the desk's own period, while another desk keeps the company's",
         [](Books& at) {
             // With dobdjp set, the period of the desk counts and not that of the company. P2
             // stays in March while P1 moves to April, so a check that looked at the company or at
             // another desk would wrongly let the pair in.
             at.dod.edit([](Dod& company) { company.dobdjp = true; });
             at.pokl.append({.drupo = "P2", .nazpo = "Druhá", .uctpo = 21100, .obdjp = march});
             at.pokl.edit(at.pokl.find(Pokl::Drupo == "P1").value(), [](Pokl& desk) { desk.obdjp = Period(201204); });
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The usual setting is laid anew before each case; with the April of the first case still
        // in place, the second could be refused for the wrong reason.
        test::useUsualSetting(books);
        each.move(books);
        run("imppokl")
            .press(Qt::Key_Return)
            .ok("Období pokladny (2012/03) není v souladu s aktuálním obdobím.")
            .finish();
        // The period may move after the form has looked.
        EXPECT_THAT([&] { storeCashPair(books, pair, posting::zamkni_hkf(books, "P")); },
                    testing::ThrowsMessage<Refusal>(testing::HasSubstr("není v souladu s aktuálním obdobím.")));
        EXPECT_THAT(documents(), IsEmpty());
        EXPECT_THAT(journalOf(books), IsEmpty());
    }
}

TEST_F(CashExchange, StoresNothingWhileAnotherStationHoldsTheDeskOrTheDocuments)
{
    test::addCashDocument(sender.books, 100);
    sender.exportMarch();
    test::Workstation other(*this);
    {
        // A held desk is noticed first, before the form asks anything. The lock lasts until the
        // end of this block, so the second case meets a free desk.
        Pokl held = other.books.pokl.find(Pokl::Drupo == "P1").value();
        const Lock desk = other.books.pokl.lock(held);
        run("imppokl").press(Qt::Key_Return).ok("POKL").ok("Pokladna P1 nemohla být nahrána.").finish();
    }
    {
        // Here the desk is free and only the posting locks are taken, so the user gets as far as
        // the question and is turned away when the rows should be stored.
        const posting::PostingLocks documents = posting::zamkni_hkf(other.books, "P");
        run("imppokl").press(Qt::Key_Return).yes("Přejete si nahrát pokladnu P1");
        user.ok("POKLADNA").ok("Import nebyl proveden.").finish();
    }
    EXPECT_THAT(documents(), IsEmpty());
}

TEST_F(CashExchange, ReadsTheOlderLayoutInItsCodePageAndKeepsReadFilesAsBackups)
{
    // Written by hand or copied through another system: the names in small letters.
    const QString documentsFile = sender.folder + "/po_p1_1203.dbf";
    // This layout has no columns for ID, currency or rate, and its period has four digits: 1203
    // must be read as 201203.
    formats::writeDbf(documentsFile, Dataset({{"OZNPO", FieldType::Text, 2},
                                              {"OBDPO", FieldType::Number, 6},
                                              {"CVUPO", FieldType::Number, 10},
                                              {"NAZPO", FieldType::Text, 30},
                                              {"CASPOP", FieldType::Number, 16, 2},
                                              {"ZBYPO", FieldType::Number, 16, 2}},
                                             {{"P1", 1203, 10, "ABCD", Decimal(50), Decimal(50)}}));
    QByteArray bytes = test::readFile(documentsFile);
    bytes[29] = 0; // no code page mark, as in files of that time
    // The four letters take one byte each in this code page, as ABCD does, so the replacement
    // keeps the length of the record.
    bytes.replace("ABCD", formats::encode(u"Žluť", formats::CodePage::Dos852));
    formats::writeBytes(documentsFile, bytes);
    // The document is not posted, so a lines file without any record is accepted, but the file
    // itself has to be there.
    formats::writeDbf(sender.folder + "/pd_p1_1203.dbf", Dataset::of(std::vector<Hlaknif>{}));
    books.nastimp.all().edit([](Nastimp& settings) { settings.mazat = true; });

    run("imppokl").press(Qt::Key_Return).yes("2012/03").ok("Bylo nahráno 1 nových pohybů.").finish();
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents()[0].nazpo, "Žluť");
    EXPECT_EQ(documents()[0].obdpo, march);
    EXPECT_EQ(documents()[0].zbypo, Decimal(50));
    // The backup keeps the small letters of the name that was read, in its extension too.
    EXPECT_TRUE(QFileInfo::exists(sender.folder + "/po_p1_1203.bak"));
    EXPECT_FALSE(QFileInfo::exists(documentsFile));
}

TEST_F(CashExchange, APairThatCannotBeKeptAsBackupIsToldOfAfterTheRowsItStoredAndStaysWhole)
{
    addPosted(sender.books, 1000);
    const QStringList files = sender.exportMarch();
    books.nastimp.all().edit([](Nastimp& settings) { settings.mazat = true; });
    // Where the backup of either file should go, something that no copy can replace.
    for (const QString blocked : {"PO_P1_1203.BAK", "PD_P1_1203.BAK"}) {
        SCOPED_TRACE(blocked.toStdString());
        const QString backup = sender.folder + "/" + blocked;
        // The folder inside keeps the one in the way from being empty, so it cannot simply be
        // removed to make room for the backup.
        QDir().mkpath(backup + "/inside");
        // The second time the pair brings nothing new.
        const bool again = !documents().empty();
        run("imppokl").press(Qt::Key_Return);
        if (again)
            user.yes("jsou již zaúčtované pohyby");
        user.yes("Přejete si nahrát pokladnu P1 za období 2012/03");
        // The order of the two messages depends on the import. When rows were stored, the user
        // first learns that and then of the backup; when nothing is new, the message on the backup
        // comes first.
        if (again)
            user.ok(blocked).ok("Nebyly nahrány žádné nové pohyby.");
        else
            user.ok("Bylo nahráno 1 nových pohybů.").ok(blocked);
        user.finish();
        EXPECT_EQ(documents().size(), 1u);
        EXPECT_TRUE(QFileInfo::exists(files[0]));
        EXPECT_TRUE(QFileInfo::exists(files[1]));
        // Only the folder in the way has a backup's name. When the second file cannot be kept, no
        // backup of the first may remain, and both originals stay where they were.
        for (const QString kept : {"PO_P1_1203.BAK", "PD_P1_1203.BAK"})
            EXPECT_EQ(QFileInfo::exists(sender.folder + "/" + kept), kept == blocked) << kept.toStdString();
        // Cleared so that in the second round only the other file's backup is blocked.
        QDir(backup).removeRecursively();
    }
}

TEST_F(CashExchange, ExportsByTheFormAndMailsEachPairOnceUnlocked)
{
    // This test exports from the receiver's own books, whose closed rows then wait for a posting
    // as the sender's do elsewhere.
    waived = {test::Rule::PaymentsArePosted};
    books.nastimp.all().edit([](Nastimp& settings) { settings.soubuc.clear(); });
    run("exppokl").ok("Nastavte cestu pro export !").finish();
    books.nastimp.all().edit([](Nastimp& settings) {
        settings.soubuc = "vymena\\";
        settings.odeslat = true;
        // The blanks around the address must not reach the mail program; the first mail below is
        // expected without them.
        settings.email = " pokladna@firma.cz ";
    });
    run("exppokl").press(Qt::Key_Escape).ok("Export nebyl proveden").finish();
    run("exppokl").enter("2012/04").press(Qt::Key_Return).ok("Nebyly nalezeny žádné pohyby.").finish();

    books.pokl.append({.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    test::addCashDocument(books, 100, {.oznpo = "E1"});
    test::addCashDocument(books, -40);
    // Stands in for the desktop's mail command and records each call with its arguments, so no
    // real mail is opened.
    const test::StandIn mailer("xdg-email");
    run("exppokl").press(Qt::Key_Return).press(Qt::Key_Return);
    // Nothing stays locked while the user looks at the mail.
    test::Workstation other(*this);
    EXPECT_NO_THROW(posting::zamkni_hkf(other.books, "P"));
    // One click for each desk's pair. E1 is mailed before P1, although P1 was in the books first.
    user.click("Odeslat").click("Odeslat").finish();
    ASSERT_EQ(mailer.calls().size(), 2u);
    const test::StandIn::Mail first = mailer.calls()[0].mail();
    EXPECT_EQ(first.to, "pokladna@firma.cz");
    EXPECT_THAT(first.subject, ElementsAre("Pokladna E1_1203"));
    EXPECT_THAT(first.body, ElementsAre("Pokladna E1_1203"));
    EXPECT_THAT(mailer.calls()[1].mail().attach,
                ElementsAre(startFolder / "vymena/PO_P1_1203.DBF", startFolder / "vymena/PD_P1_1203.DBF"));
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 21110 MD 100,00", "2012/03 39510 DAL 100,00",
                                              "2012/03 21100 DAL 40,00", "2012/03 39520 MD 40,00"));
}

TEST_F(CashExchange, ADeskThatFailsStillLetsTheClosedDesksBeforeItBeMailed)
{
    waived = {test::Rule::PaymentsArePosted};
    books.nastimp.all().edit([](Nastimp& settings) {
        settings.odeslat = true;
        settings.email = "pokladna@firma.cz";
    });
    books.pokl.append({.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    test::addCashDocument(books, 100, {.oznpo = "E1"});
    const Pokladna open = test::addCashDocument(books, -40);
    // P1 has an open expense but now no account to close it on, so its export must fail after that
    // of E1 has succeeded.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.stapov = 0; });
    const test::StandIn mailer("xdg-email");
    // The mail for E1 is offered first, and only then does the message tell why P1 failed and
    // which desk was exported. E1's rows are closed by then, so the user must learn that its pair
    // exists.
    run("exppokl")
        .press(Qt::Key_Return)
        .press(Qt::Key_Return)
        .click("Odeslat")
        .ok("U pokladny P1 chybí účet neidentifikovaných plateb výdajů. Export nebyl proveden.\n"
            "Pokladna E1 byla exportována.")
        .finish();
    ASSERT_EQ(mailer.calls().size(), 1u);
    EXPECT_THAT(mailer.calls()[0].mail().subject, ElementsAre("Pokladna E1_1203"));
    EXPECT_EQ(books.pokladna.read(open.recno), open);
}

TEST_F(CashExchange, ADeskWhosePairCannotBeWrittenNamesTheDesksExportedBeforeIt)
{
    waived = {test::Rule::PaymentsArePosted};
    books.pokl.append({.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    test::addCashDocument(books, 100, {.oznpo = "E1"});
    const Pokladna open = test::addCashDocument(books, -40);
    // Where the lines of the second desk should go, something that no file can replace.
    const QString inTheWay = startFolder / "vymena/PD_P1_1203.DBF";
    ASSERT_TRUE(QDir().mkpath(inTheWay));
    run("exppokl").press(Qt::Key_Return).press(Qt::Key_Return);
    // The message is checked at its start and at its end only; the reason given in brackets
    // between them is left out of the comparison.
    EXPECT_TRUE(user.message().startsWith("Soubor " + inTheWay + ": nelze zapsat")) << user.message().toStdString();
    user.ok(").\nPokladna E1 byla exportována.").finish();
    EXPECT_EQ(books.pokladna.read(open.recno), open);
    QDir(inTheWay).removeRecursively();
}

TEST_F(CashExchange, SettingsAreKeptAsTheyAreTyped)
{
    // The row that the fixture prepared is removed, so the form starts from no settings and must
    // store a new row.
    books.nastimp.zap();
    QDir().mkpath(startFolder / "ven");
    run("imppokl(true)").press(Qt::Key_F4).pick(startFolder / "vymena");
    // Tab follows the order of the form: import folder, keeping backups, export folder, sending,
    // address. Space ticks a box and F4 opens the choice of a folder.
    user.press(Qt::Key_Tab).press(Qt::Key_Space).press(Qt::Key_Tab).press(Qt::Key_F4).pick(startFolder / "ven");
    user.press(Qt::Key_Tab).press(Qt::Key_Space).press(Qt::Key_Tab).type("a@b.cz");
    user.shot("nastipo").click("konec").finish();
    const Nastimp settings = exchangeSettings(books).value();
    // The folder was picked by its full path but is kept relative to the start folder, with a
    // slash at the end.
    EXPECT_EQ(settings.soubvf, "vymena/");
    EXPECT_EQ(settings.soubuc, "ven/");
    EXPECT_TRUE(settings.mazat);
    EXPECT_TRUE(settings.odeslat);
    EXPECT_EQ(settings.email, "a@b.cz");
}

} // namespace
} // namespace obrix::cash

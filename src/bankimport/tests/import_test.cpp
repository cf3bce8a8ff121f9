#include "bankimport/commands.h"
#include "bankimport/rules/import_run.h"
#include "bankimport/rules/settings.h"
#include "bankimport/rules/store.h"
#include "bankimport/tests/samples.h"
#include "framework/data/company_settings.h"
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/closing.h"
#include "posting/rules/currency_units.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace obrix::bankimport {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;

Decimal money(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

/// The text of the refusal that `run` meets, or an empty text.
QString refusalOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
    return {};
}

/// Account "01", number 1000000005 on 22100 with 10,000.00, receipts bridged by 39500; rounding to 56800.
struct StatementImport : test::FormTest {
    StatementImport() { prepare(books); }

    /// The usual setting, with account "01", number 1000000/0300, at 10 000 CZK.
    static void prepare(Books& books)
    {
        test::useUsualSetting(books);
        books.transaction([&] {
            books.dod.edit([](Dod& company) { company.ducz = 56800; });
            books.uctyb.all().edit([](Uctyb& account) {
                account.druuc = "01";
                account.ucetb2 = 1000000;
                account.ucetb3 = 5;
                account.kodb = 300;
                account.staucm = 39500;
                account.zustuc = 10000;
            });
        });
    }

    /// A bank import of the format over a folder holding copies of the samples.
    void addImport(int format, const QStringList& samples, bool rename = false)
    {
        for (const QString& name : samples)
            QFile::copy(samplePath(name), folder.filePath(name));
        books.nastimp.append({.nazev = "Banka",
                              .typimp = bankImport,
                              .druhimp = format,
                              .soubvf = folder.path() + '/',
                              .mazat = rename});
    }

    /// "E1", number 300000002 in euros.
    void addEuroAccount()
    {
        books.uctyb.append({.druuc = "E1",
                            .nazuc = "Eurový účet",
                            .ucetb2 = 300000,
                            .ucetb3 = 2,
                            .uctuc = 22110,
                            .staucm = 39530,
                            .staucd = 39540,
                            .cizmuc = true,
                            .menauc = "EUR",
                            .obdjb = Period(201203)});
    }

    test::User& run(const QString& command) { return user.run(addCommands, command); }
    Uctyb account() { return books.uctyb.find(Uctyb::Druuc == "01").value(); }

    QTemporaryDir folder;
};

// With several imports set up, the one chosen is the one whose folder is read.
TEST_F(StatementImport, OffersTheFilesOfTheImportChosenAmongSeveral)
{
    QTemporaryDir empty;
    books.nastimp.append({.nazev = "Spořitelna", .typimp = bankImport, .druhimp = 2, .soubvf = empty.path() + '/'});
    addImport(2, {"csob.gpc"});

    run("vstb");
    test::GridUser imports(user);
    EXPECT_THAT(imports.column("Název importu"), ElementsAre("Spořitelna", "Banka"));
    imports.click(1);
    user.click("import");
    EXPECT_THAT(test::GridUser(user).column("Název souboru"), ElementsAre("csob.gpc"));
    user.press(Qt::Key_Escape).finish();
    EXPECT_FALSE(books.platby.all().exists());
}

TEST_F(StatementImport, StoresPairsAndPostsAGpcStatement)
{
    const Faktury issued = test::addInvoice(books, {.cisfa = 2012007, .casfa = 12100});
    const Faktury received = test::addInvoice(books, {.smefa = "D", .cisfa = 880, .casfa = 1300});
    books.predkb.append({.ucetpk = "2000000-018/0100", .nazevpk = "Poplatky", .aucetpk = 56810, .typpl = "U"});
    addImport(2, {"csob.gpc"});

    run("vstb");
    test::GridUser files(user);
    EXPECT_THAT(files.column("Název souboru"), ElementsAre("csob.gpc"));
    user.shot("natpls").press(Qt::Key_Return);
    test::GridUser review(user);
    EXPECT_THAT(review.column("Částka"), ElementsAre("12 100,40", "-1 300,00", "-150,00", "500,00"));
    EXPECT_THAT(review.column("Účet partnera"),
                ElementsAre("1234567-890/0800", "123-457/0300", "2000000-018/0100", ""));
    user.shot("vstbp").click("uložit").yes("Uložit nahrané platby do sborníku banky ?");
    EXPECT_EQ(user.shownNotice(), "") << "no wait text stays behind the last box";
    user.ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(std::vector<qint64>({items[0].cvupl, items[1].cvupl, items[2].cvupl, items[3].cvupl}),
                ElementsAre(12001, 12002, 12003, 12004));
    EXPECT_EQ(account().zustuc, money("21150.40"));
    EXPECT_EQ(account().cisuc, 12);
    EXPECT_TRUE(books.faktury.read(issued.recno).zrufa);
    EXPECT_TRUE(books.faktury.read(received.recno).zrufa);
    EXPECT_EQ(books.plafa.rows().size(), 3u);
    EXPECT_THAT(test::journalOf(books),
                ElementsAre("2012/03 22100 MD 12100,40", "2012/03 31100 DAL 12100,00", "2012/03 56800 MD -0,40",
                            "2012/03 22100 DAL 1300,00", "2012/03 32100 MD 1300,00", "2012/03 22100 DAL 150,00",
                            "2012/03 56810 MD 150,00"));
    EXPECT_FALSE(items[3].zrupl);
    EXPECT_EQ(items[3].zbypl, money("500"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);

    // Read again, the file finds its items in the bank book, and stores nothing twice.
    run("vstb").press(Qt::Key_Return);
    user.ok("Nahraných plateb, které už v bance jsou: 4. Jsou označeny.");
    EXPECT_THAT(review.column("Vyber"), ElementsAre("ANO", "ANO", "ANO", "ANO"));
    // Saved with the held items still marked, they are not stored again unless the user says so.
    user.click("uložit").no("Ve výpisu zůstaly označené platby, které už v bance jsou: 4. Uložit je znovu ?");
    EXPECT_EQ(user.title(), "Nahrané platby z banky");
    EXPECT_EQ(books.platby.rows().size(), 4u);
    user.click("Vymazání platby, hromadné označení, ...").menu("Vymazat všechny označené");
    user.yes("Vymazat všechny označené platby ?");
    EXPECT_TRUE(review.rows().empty());
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?").ok("Platby nebyly uloženy").finish();
    EXPECT_EQ(books.platby.rows().size(), 4u);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, FindsAStatementReadAgainAcrossTheYearsEnd)
{
    // The sample statement of December, stored in a bank period of December; read again once the month is closed, or
    // stored into January by an entry period running ahead and read again in December.
    for (const bool isClosed : {true, false}) {
        SCOPED_TRACE(isClosed ? "December closed" : "entry period in January");
        books.platby.zap();
        posting::setOpenPeriod(books, posting::Book::Bank, Period(201212));
        books.dod.edit([&](Dod& company) {
            company.dbank_por = !isClosed;
            company.dobdb_por = Period(isClosed ? 201212 : 201301);
        });
        addImport(2, {});
        QByteArray file = formats::readBytes(samplePath("csob.gpc"));
        formats::writeBytes(folder.filePath("december.gpc"),
                            file.replace("150312", "151212").replace("140312", "141212"));
        run("vstb").press(Qt::Key_Return);
        user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
        ASSERT_EQ(books.platby.rows().size(), 4u);
        EXPECT_EQ(books.platby.rows().front().obdpl, Period(isClosed ? 201212 : 201301));
        if (isClosed)
            posting::setOpenPeriod(books, posting::Book::Bank, Period(201301));

        run("vstb").press(Qt::Key_Return);
        user.ok("Nahraných plateb, které už v bance jsou: 4. Jsou označeny.");
        test::GridUser review(user);
        EXPECT_THAT(review.column("Vyber"), ElementsAre("ANO", "ANO", "ANO", "ANO"));
        user.press(Qt::Key_F6).menu("Vymazat všechny označené").yes("Vymazat všechny označené platby ?");
        user.click("uložit").yes("Uložit").ok("Platby nebyly uloženy").finish();
        EXPECT_EQ(books.platby.rows().size(), 4u);
        books.nastimp.zap();
    }
}

TEST_F(StatementImport, RefusesToStoreAgainWhatAnotherStationStoredDuringTheReview)
{
    // The statement with its last item, of 500.00, twice.
    addImport(2, {});
    QByteArray file = formats::readBytes(samplePath("csob.gpc"));
    file += file.mid(file.lastIndexOf("075"));
    formats::writeBytes(folder.filePath("twins.gpc"), file);
    // Another station stores items of the same file: one of the twins before the review opens, two more while it
    // is open.
    const auto storedElsewhere = [&](std::size_t from, std::size_t to) {
        Staging other;
        readStatement(
            other, 2, folder.filePath("twins.gpc"), 0, bankSetting(books, 2),
            [](const QString&, QDate, Decimal proposed) { return proposed; }, [](const QString&, bool) {});
        storeStatement(books, {other.items.begin() + std::ptrdiff_t(from), other.items.begin() + std::ptrdiff_t(to)},
                       posting::zamkni_hkf(books, "BF"));
    };
    storedElsewhere(3, 4);
    run("vstb").press(Qt::Key_Return);
    user.ok("Nahraných plateb, které už v bance jsou: 1. Jsou označeny.");
    test::GridUser review(user);
    const auto removeMarked = [&] {
        user.press(Qt::Key_F6).menu("Vymazat všechny označené").yes("Vymazat všechny označené platby ?");
    };
    removeMarked();
    storedElsewhere(1, 3);

    // The twin left after the held one was removed is no payment stored meanwhile.
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?");
    user.ok("Nahraných plateb, které už v bance jsou: 2. Jsou označeny.");
    EXPECT_EQ(user.title(), "Nahrané platby z banky") << "the review stays open";
    EXPECT_THAT(review.column("Vyber"), ElementsAre("NE", "ANO", "ANO", "NE"));
    EXPECT_EQ(books.platby.rows().size(), 3u);

    removeMarked();
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?").ok("Nahrané platby byly uloženy").finish();
    EXPECT_EQ(books.platby.rows().size(), 5u);
    EXPECT_EQ(account().zustuc, money("10000") + money("12100.40") - money("1300") - money("150") + money("1000"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// A symbol corrected in the review was stored as corrected, and the file read again stored that item twice.
TEST_F(StatementImport, FindsAgainAnItemWhoseSymbolTheReviewCorrected)
{
    const auto item = [](qint64 symbol, const char* amount) {
        return StagedItem{.obdpl = Period(201203),
                          .cvupl = 12,
                          .cispl = symbol,
                          .caspl = money(amount),
                          .datpl = QDate(2012, 3, 15),
                          .uctpl = "123-457/0300",
                          .anupl = 22100,
                          .banpl = "01"};
    };
    // The second item is stored as it stands, the third with its symbol corrected; the first is new, and the second's
    // stored line, of its amount and counter account, is no copy of it.
    storeStatement(books, {item(2, "100"), item(33, "50")}, posting::zamkni_hkf(books, "BF"));
    EXPECT_THAT(alreadyStored(books, {item(1, "100"), item(2, "100"), item(3, "50")}), ElementsAre(false, true, true));
    // A statement numbered by the month gathers the items of several files: in one that brings no stored item again,
    // a new payment of the amount and date of a stored one is new, and so are two beside another new one.
    EXPECT_THAT(alreadyStored(books, {item(1, "100"), item(4, "70")}), ElementsAre(false, false));
    EXPECT_THAT(alreadyStored(books, {item(1, "100"), item(4, "50"), item(5, "70")}), ElementsAre(false, false, false));
    // A file that brings each stored line of the statement, and nothing more, is the statement again, although the
    // review corrected every symbol: a statement of one payment was stored twice.
    EXPECT_THAT(alreadyStored(books, {item(1, "100"), item(4, "50")}), ElementsAre(true, true));
    const StagedItem single{.obdpl = Period(201203),
                            .cvupl = 13,
                            .cispl = 77,
                            .caspl = money("80"),
                            .datpl = QDate(2012, 3, 16),
                            .uctpl = "123-457/0300",
                            .anupl = 22100,
                            .banpl = "01"};
    storeStatement(books, {single}, posting::zamkni_hkf(books, "BF"));
    StagedItem again = single;
    again.cispl = 7;
    EXPECT_THAT(alreadyStored(books, {again}), ElementsAre(true));
}

// A file that gives its items no statement number was stored under the number typed, and read again under another
// number it was stored twice.
TEST_F(StatementImport, FindsAgainAFileOfNoStatementNumbersReadUnderAnotherNumber)
{
    const auto staged = [&](const QByteArray& bytes, int format, int typed) {
        const QString path = folder.filePath(format == 8 ? "f.rsa" : "f.dat");
        formats::writeBytes(path, bytes);
        Staging staging;
        readStatement(
            staging, format, path, typed, bankSetting(books, format),
            [](const QString&, QDate, Decimal proposed) { return proposed; }, [](const QString&, bool) {});
        return staging.items;
    };
    const auto held = [&](const std::vector<StagedItem>& items) { return alreadyStored(books, items); };
    // The two crown items of the sample, both of 15 March, and the two items of the firm's account of the savings
    // bank's, which numbers its statements 12 and 13 unless a number is typed.
    const QList<QByteArray> lines = formats::readBytes(samplePath("zivnobanka.rsa")).split('\n');
    const auto rsa = [&](const QByteArray& first) { return first + '\n' + lines[1] + '\n'; };
    const QByteArray dat = formats::readBytes(samplePath("homebanking.dat"));
    for (const auto& [format, bytes, again] :
         {std::tuple{8, rsa(lines[0]), QList<int>{7, 5, 0}}, std::tuple{3, dat, QList<int>{7, 5}}}) {
        SCOPED_TRACE(format);
        books.platby.zap();
        const std::vector<StagedItem> first = staged(bytes, format, 5);
        ASSERT_EQ(first.size(), 2u);
        storeStatement(books, first, posting::zamkni_hkf(books, "BF"));
        for (const int typed : again)
            EXPECT_THAT(held(staged(bytes, format, typed)), ElementsAre(true, true)) << typed;
    }
    books.platby.zap();
    storeStatement(books, staged(rsa(lines[0]), 8, 0), posting::zamkni_hkf(books, "BF"));
    EXPECT_THAT(held(staged(rsa(lines[0]), 8, 9)), ElementsAre(true, true)) << "stored by the month, typed now";
    // An item of another day, or of another constant symbol, is new; so is an item of a file that numbers its
    // statements, of the day, amount and symbols of a stored one of another statement.
    EXPECT_THAT(held(staged(rsa(QByteArray(lines[0]).replace("15.03.2012", "16.03.2012")), 8, 7)),
                ElementsAre(false, true));
    EXPECT_THAT(held(staged(rsa(QByteArray(lines[0]).replace(" 0308 ", " 0309 ")), 8, 7)), ElementsAre(false, true));
    StagedItem numbered = staged(rsa(lines[0]), 8, 7).front();
    numbered.unnumbered = false;
    EXPECT_THAT(held({numbered}), ElementsAre(false));
}

TEST_F(StatementImport, AStatementThatLastYearStoredIsHeldInTheNewYear)
{
    // The statement of late December was stored in last year's folder, which the new year's was made from.
    const StagedItem december{.obdpl = Period(201112),
                              .cvupl = 52,
                              .cispl = 5,
                              .caspl = money("300"),
                              .datpl = QDate(2011, 12, 30),
                              .uctpl = "123-457/0300",
                              .anupl = 22100,
                              .banpl = "01"};
    {
        Books lastYear{zq, addFolder("R2011")};
        prepare(lastYear);
        lastYear.dod.edit([](Dod& company) {
            company.dobdu1 = Period(201101);
            company.dobdu2 = Period(201112);
        });
        storeStatement(lastYear, {december}, posting::zamkni_hkf(lastYear, "BF"));
    }
    StagedItem january = december;
    january.cvupl = 1;
    january.datpl = QDate(2012, 1, 3);
    EXPECT_THAT(alreadyStored(books, {december, january}), ElementsAre(false, false));
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    EXPECT_THAT(alreadyStored(books, {december, january}), ElementsAre(true, false));
    // Of the same date, amount and counter account in January's statement, it is new.
    StagedItem sameDay = december;
    sameDay.cvupl = 1;
    EXPECT_THAT(alreadyStored(books, {sameDay}), ElementsAre(false));
}

TEST_F(StatementImport, EachStatementOfAFileMeetsWhatTheOnesBeforeItStored)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = 1000});
    books.predkb.append({.ucetpk = "2000000-018/0100", .nazevpk = "Poplatky", .aucetpk = 56810, .typpl = "U"});
    const auto item = [](int statement, const char* amount, qint64 symbol, const QString& counter = {}) {
        return StagedItem{.obdpl = Period(201203),
                          .cvupl = statement,
                          .cispl = symbol,
                          .caspl = money(amount),
                          .datpl = QDate(2012, 3, 15),
                          .uctpl = counter,
                          .anupl = 22100,
                          .banpl = "01"};
    };
    // The second payment of invoice 501 finds it settled by the first; statement 12 goes on after 13.
    const std::vector<StagedItem> file{item(12, "1000", 501), item(13, "1000", 501), item(12, "200", 7),
                                       item(13, "-50", 0, "2000000-018/0100")};
    storeStatement(books, file, posting::zamkni_hkf(books, "BF"));

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(std::vector<qint64>({items[0].cvupl, items[1].cvupl, items[2].cvupl, items[3].cvupl}),
                ElementsAre(12001, 13001, 12002, 13002));
    EXPECT_THAT(std::vector<bool>({items[0].zrupl, items[1].zrupl, items[2].zrupl, items[3].zrupl}),
                ElementsAre(true, false, false, true));
    EXPECT_EQ(items[1].zbypl, money("1000"));
    EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
    EXPECT_EQ(account().zustuc, money("12150"));
    EXPECT_EQ(account().cisuc, 13);
    EXPECT_THAT(test::journalOf(books), ElementsAre("2012/03 22100 MD 1000,00", "2012/03 31100 DAL 1000,00",
                                                    "2012/03 22100 DAL 50,00", "2012/03 56810 MD 50,00"));
    EXPECT_EQ(books.plafa.rows().size(), 2u);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);

    // A refusal in a later statement stores none of the earlier ones.
    std::vector<StagedItem> refused{item(14, "300", 0), item(15, "10", 0)};
    refused[1].banpl = "99";
    EXPECT_THROW(storeStatement(books, refused, posting::zamkni_hkf(books, "BF")), Refusal);
    // Lines are numbered within their statement's thousand: a statement past 999 would take another's numbers.
    refused[1] = item(1000, "10", 0);
    EXPECT_EQ(refusalOf([&] { storeStatement(books, refused, posting::zamkni_hkf(books, "BF")); }),
              "Výpis číslo 1000 účtu 01 nelze uložit: čísla výpisů končí na 999.");
    EXPECT_EQ(books.platby.rows().size(), 4u);
    EXPECT_EQ(account().zustuc, money("12150"));
}

TEST_F(StatementImport, RefusesAnItemDatedAfterTheAccountingYear)
{
    const Period last = books.dod.row().dobdu2;
    const auto item = [&](QDate day) {
        return StagedItem{.obdpl = Period(201203), .cvupl = 3, .caspl = money("100"), .datpl = day, .banpl = "01"};
    };
    const QDate lastDay = last.lastDay();
    try {
        storeStatement(books, {item(lastDay), item(lastDay.addDays(1))}, posting::zamkni_hkf(books, "BF"));
        ADD_FAILURE() << "an item of the next year is stored";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Platba ze dne " + lastDay.addDays(1).toString("dd.MM.yyyy") +
                                      " na výpisu číslo 3 účtu 01 nepatří do účetního roku.");
    }
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_EQ(account().zustuc, money("10000"));

    // The last day of the year goes into its month.
    storeStatement(books, {item(lastDay)}, posting::zamkni_hkf(books, "BF"));
    EXPECT_EQ(books.platby.rows().front().obdpl, last);
}

TEST_F(StatementImport, RefusesABadFileAndStagesNothing)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    addImport(2, {});
    formats::writeBytes(folder.filePath("cut.gpc"), whole.left(whole.lastIndexOf("075") + 80));
    run("vstb").press(Qt::Key_Return);
    user.ok("Soubor " + folder.filePath("cut.gpc") + " nelze nahrát: končí uprostřed záznamu (řádek 5).").finish();

    // A file that goes between its choice and its reading.
    QFile::remove(folder.filePath("cut.gpc"));
    formats::writeBytes(folder.filePath("gone.gpc"), whole);
    run("vstb");
    QFile::remove(folder.filePath("gone.gpc"));
    user.press(Qt::Key_Return).ok("Nebyl nalezen soubor:").ok("Nebyly nataženy žádné platby").finish();
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, RenamesTheLoadedFile)
{
    addImport(2, {"csob.gpc"}, true);
    // Every item removed in the review: nothing is stored, and the file keeps its name for the next reading.
    run("vstb").press(Qt::Key_Return);
    user.press(Qt::Key_F6).menu("Označit všechny kladné");
    user.press(Qt::Key_F6).menu("Označit všechny záporné");
    user.press(Qt::Key_F6).menu("Vymazat všechny označené").yes("Vymazat všechny označené platby ?");
    user.click("uložit").yes("Uložit").ok("Platby nebyly uloženy").finish();
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("csob.gpc")));
    EXPECT_FALSE(books.use<Akce>("AKCE").exists()) << "an event of a statement not stored";

    // The backup of an earlier statement of that name gives way to this one.
    formats::writeBytes(folder.filePath("csob.bak"), "earlier");
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
    EXPECT_EQ(formats::readBytes(folder.filePath("csob.bak")), formats::readBytes(samplePath("csob.gpc")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("csob.gpc")));
    EXPECT_EQ(books.platby.rows().size(), 4u);
    // The event names the file as it was read, not as it was renamed.
    EXPECT_THAT(books.use<Akce>("AKCE").rows(),
                ElementsAre(AllOf(Field(&Akce::druh, "BANKA"), Field(&Akce::popis, "Uložení nahraných plateb"),
                                  Field(&Akce::priloha, "Nahraný soubor:\n" + folder.filePath("csob.gpc")))));
}

TEST_F(StatementImport, ShowsEachItemAsItIsStored)
{
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    user.press(Qt::Key_F6).menu("Vymazat platbu").yes("Vymazat platbu Platba faktury ?");
    user.takeNotices();
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
    EXPECT_THAT(user.takeNotices(), testing::Contains("2/4 Platba 01 ze dne 15.03.2012"))
        << "the item's row among all that the file staged";
    EXPECT_EQ(books.platby.rows().size(), 3u);
}

TEST_F(StatementImport, ShowsTheItemsOfAnXmlStatementAsTheyAreRead)
{
    addImport(12, {"csob.xml"});
    run("vstb").press(Qt::Key_Return);
    EXPECT_THAT(user.takeNotices(), testing::Contains("Položka výpisu: 1"));
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
}

TEST_F(StatementImport, AsksTheRateOfAForeignStatementOnce)
{
    addEuroAccount();
    books.meny.append({.mena = "EUR", .mnozst = 1, .kurs = Decimal(25)});
    addImport(6, {"multicash_eur.sta"});
    run("vstb").press(Qt::Key_Return);
    EXPECT_EQ(user.title(), "Zadejte kurs");
    EXPECT_EQ(user.value("Měna:"), "EUR");
    EXPECT_EQ(user.value("Datum:").remove(u'.').trimmed(), "") << "no item has come before";
    user.shot("fmkurs").fill("Zadejte kurs pro tento den:", "24.500").click("OK");
    user.click("uložit").yes("Uložit nahrané platby").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].cvupl, 7001);
    EXPECT_EQ(items[0].casplm, money("200"));
    EXPECT_EQ(items[0].caspl, money("4900"));
    EXPECT_EQ(items[1].cvupl, 7002);
    EXPECT_EQ(items[1].caspl, money("-1225"));
    EXPECT_FALSE(items[0].zrupl);
    EXPECT_FALSE(items[1].zrupl);
    const Uctyb euros = books.uctyb.find(Uctyb::Druuc == "E1").value();
    EXPECT_EQ(euros.zustuc, money("3675"));
    EXPECT_EQ(euros.zustmuc, money("150"));
    EXPECT_TRUE(test::journalOf(books).isEmpty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// The rate was asked for the units that the list quoted then: once another station has changed them, the save stores
// nothing, since at the new units the rate would give other crowns.
TEST_F(StatementImport, RefusesTheSaveOnceTheUnitsOfAnAskedRateHaveChanged)
{
    addEuroAccount();
    books.meny.append({.mena = "EUR", .mnozst = 1, .kurs = Decimal(25)});
    addImport(6, {"multicash_eur.sta"});
    run("vstb").press(Qt::Key_Return);
    user.fill("Zadejte kurs pro tento den:", "24.500").click("OK");
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").yes("Uložit nahrané platby").ok("Nahrajte výpis znovu a zadejte kurs podle nového množství.");
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "E1").value().zustuc, 0);
}

// Each file's rates are asked under the units that the list quotes as that file is read: a later file in dollars, read
// once the dollar's units were mended, is stored under its own units, not those that the list quoted as the first file
// was read, and is refused once the units change again.
TEST_F(StatementImport, HoldsTheItemsOfEachFileToTheUnitsItsRatesWereAskedFor)
{
    addEuroAccount();
    books.uctyb.append({.druuc = "U1",
                        .nazuc = "Dolarový účet",
                        .ucetb2 = 300000,
                        .ucetb3 = 3,
                        .uctuc = 22120,
                        .cizmuc = true,
                        .menauc = "USD"});
    books.meny.append({.mena = "EUR", .mnozst = 1, .kurs = Decimal(25)});
    books.meny.append({.mena = "USD", .mnozst = 100, .kurs = Decimal(2000)});
    const QString euros = samplePath("multicash_eur.sta"), dollars = folder.filePath("multicash_usd.sta");
    formats::writeBytes(dollars, formats::readBytes(euros).replace("EUR", "USD").replace("0300000002", "0300000003"));
    const auto dollarsQuoted = [&](int units, const char* rate) {
        books.meny.where(Meny::Mena == "USD").edit([&](Meny& usd) {
            usd.mnozst = units;
            usd.kurs = money(rate);
        });
    };
    const auto read = [&](Staging& staging, const QString& path) {
        readStatement(
            staging, 6, path, 0, bankSetting(books, 6),
            [](const QString&, QDate, Decimal proposed) { return proposed; }, [](const QString&, bool) {});
    };
    const struct {
        int unitsAtSave;
        const char* refusal;
    } cases[] = {{1, ""}, {100, posting::currencyUnitsChanged}};
    for (const auto& c : cases) {
        dollarsQuoted(100, "2000");
        Staging staging;
        read(staging, euros);
        dollarsQuoted(1, "20");
        read(staging, dollars);
        dollarsQuoted(c.unitsAtSave, c.unitsAtSave == 1 ? "20" : "2000");
        EXPECT_EQ(refusalOf([&] {
                      storeStatement(books, staging.items, posting::zamkni_hkf(books, "BF"), {}, staging.units);
                  }),
                  QString(c.refusal))
            << c.unitsAtSave;
    }
    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].menapl, "USD");
    EXPECT_EQ(items[2].caspl, money("4000")) << "200 USD at 20 for one";
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "U1")->zustuc, money("3000"));
}

// A currency taken off the list since its rate was asked would be stored as if the rate were for one unit.
TEST_F(StatementImport, RefusesTheSaveOnceACurrencyOfAnAskedRateHasLeftTheList)
{
    addEuroAccount();
    books.meny.append({.mena = "EUR", .mnozst = 100, .kurs = Decimal(2500)});
    addImport(6, {"multicash_eur.sta"});
    run("vstb").press(Qt::Key_Return);
    user.fill("Zadejte kurs pro tento den:", "2450").click("OK");
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").remove();
    }
    user.click("uložit").yes("Uložit nahrané platby").ok("Nahrajte výpis znovu a zadejte kurs podle nového množství.");
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
    EXPECT_TRUE(books.platby.rows().empty());
}

// A currency off the list has its rate asked for one unit. Taken into the list meanwhile for a hundred, it would give
// the items a hundredth of their crowns; taken in for one, or not at all, it changes nothing.
TEST_F(StatementImport, RefusesTheSaveOnceACurrencyOffTheListIsTakenInForOtherUnits)
{
    addEuroAccount();
    for (const int unitsAdded : {0, 1, 100}) {
        SCOPED_TRACE(unitsAdded);
        books.meny.where(Meny::Mena == "EUR").remove();
        addImport(6, {"multicash_eur.sta"});
        run("vstb").press(Qt::Key_Return);
        user.fill("Zadejte kurs pro tento den:", "24.500").click("OK");
        if (unitsAdded != 0)
            test::Workstation(*this).books.meny.append(
                {.mena = "EUR", .mnozst = unitsAdded, .kurs = Decimal(25) * unitsAdded});
        user.click("uložit").yes("Uložit nahrané platby");
        if (unitsAdded == 100) {
            user.ok("Nahrajte výpis znovu a zadejte kurs podle nového množství.");
            user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
            EXPECT_TRUE(books.platby.rows().empty());
            continue;
        }
        user.ok("Nahrané platby byly uloženy").finish();
        const std::vector<Platby> stored = books.platby.rows();
        ASSERT_FALSE(stored.empty());
        for (const Platby& item : stored)
            EXPECT_EQ(item.caspl, (item.casplm * money("24.5")).round(2));
        books.platby.all().remove();
        books.nastimp.all().remove();
    }
}

// A rate below zero, left in the currency list from before the list refused one, would store every item of the
// currency with its sign turned.
TEST_F(StatementImport, RefusesANegativeRateOfTheCurrencyList)
{
    addEuroAccount();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.kurs = Decimal(-25); });
    addImport(8, {"zivnobanka.rsa"});
    run("vstb").press(Qt::Key_Return);
    user.ok("Kurs měny EUR v číselníku měn je záporný !").finish();
    EXPECT_TRUE(books.platby.rows().empty());

    // Where the rate is asked, the user mends the proposal: it is neither confirmed nor kept by closing the dialog.
    QFile::copy(samplePath("multicash_eur.sta"), folder.filePath("multicash_eur.sta"));
    books.nastimp.all().edit([](Nastimp& setting) { setting.druhimp = 6; });
    run("vstb").press(Qt::Key_Return);
    user.press(Qt::Key_Escape).ok(masterdata::negativeRate).finish();
    run("vstb").press(Qt::Key_Return);
    user.click("OK").ok(masterdata::negativeRate).fill("Zadejte kurs pro tento den:", "24.500").click("OK");
    user.click("uložit").yes("Uložit nahrané platby").ok("Nahrané platby byly uloženy").finish();
    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caspl, money("4900"));
}

TEST_F(StatementImport, ConvertsIntoCrownsWhateverTheCurrencysCodeHolds)
{
    addEuroAccount();
    books.uctyb.where(Uctyb::Druuc == "E1").edit([](Uctyb& account) { account.menauc = ">EU"; });
    addImport(6, {});
    QFile source(samplePath("multicash_eur.sta")), file(folder.filePath("multicash_eur.sta"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly));
    file.write(source.readAll().replace("EUR", ">EU"));
    file.close();
    run("vstb").press(Qt::Key_Return);
    user.fill("Zadejte kurs pro tento den:", "24.500").click("OK");
    user.click("uložit").yes("Uložit nahrané platby").ok("Nahrané platby byly uloženy").finish();
    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].casplm, money("200"));
    EXPECT_EQ(items[0].caspl, money("4900")) << "200 at 24.500, not 200 / 24.500";
}

// A rate taken from the currency list keeps its six decimals until the amount is in crowns; the item stores it with
// the three that its field holds. Converted at the stored rate, 1,000 EUR at 25.123456 came to 25,123.00.
TEST_F(StatementImport, ConvertsAtTheWholeRateThatTheItemWasStagedWith)
{
    addEuroAccount();
    books.meny.append({.mena = "HUF", .mnozst = 100, .kurs = money("6.123456")});
    const auto item = [](const char* account, const char* currency, const char* amount, const char* rate) {
        return StagedItem{.obdpl = Period(201203),
                          .cvupl = 5,
                          .caspl = money(amount),
                          .datpl = QDate(2012, 3, 15),
                          .anupl = 22110,
                          .banpl = account,
                          .cizmpl = true,
                          .menapl = currency,
                          .kurspl = money(rate)};
    };
    storeStatement(books, {item("E1", "EUR", "1000", "25.123456"), item("01", "HUF", "-10000", "6.123456")},
                   posting::zamkni_hkf(books, "BF"));

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caspl, money("25123.46"));
    EXPECT_EQ(items[0].kurspl, money("25.123"));
    EXPECT_EQ(items[1].caspl, money("-612.35")) << "10,000 HUF at 6.123456 for 100";
    EXPECT_EQ(items[1].casplm, money("-10000"));
    const Uctyb euros = books.uctyb.find(Uctyb::Druuc == "E1").value();
    EXPECT_EQ(euros.zustuc, money("25123.46"));
    EXPECT_EQ(euros.zustmuc, money("1000"));
    EXPECT_EQ(account().zustuc, money("9387.65"));
}

// The rate dialog takes 0: an item of no crowns would be posted by a rule of any amount with no journal line, and its
// money would be missing from the books while it showed as posted. The save stores nothing of the file, naming the
// item; an item of nothing, or at a rate that still gives crowns, is stored.
TEST_F(StatementImport, RefusesAForeignItemThatItsRateTurnsIntoNoCrowns)
{
    addEuroAccount();
    books.predkb.append({.ucetpk = "2000000-018/0100", .nazevpk = "Cokoli", .aucetpk = 56810, .typpl = "U"});
    const auto item = [](const char* amount, const char* rate) {
        return StagedItem{.obdpl = Period(201203),
                          .cvupl = 7,
                          .caspl = money(amount),
                          .datpl = QDate(2012, 3, 15),
                          .uctpl = "2000000-018/0100",
                          .anupl = 22110,
                          .banpl = "E1",
                          .cizmpl = true,
                          .menapl = "EUR",
                          .kurspl = money(rate)};
    };
    const struct {
        const char *amount, *rate, *refusal;
    } cases[] = {
        {"200", "0", "Platba 200,00 EUR ze dne 15.03.2012 na výpisu číslo 7 účtu E1 by v kurzu 0,000 dala 0 Kč."},
        {"-0.10", "0.01", "Platba -0,10 EUR ze dne 15.03.2012 na výpisu číslo 7 účtu E1 by v kurzu 0,010 dala 0 Kč."},
    };
    // The review stays open, for the user to remove the item or to leave and read the file again.
    addImport(6, {"multicash_eur.sta"});
    run("vstb").press(Qt::Key_Return);
    user.fill("Zadejte kurs pro tento den:", "0").click("OK");
    user.click("uložit").yes("Uložit nahrané platby").ok(cases[0].refusal);
    EXPECT_EQ(user.title(), "Nahrané platby z banky");
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
    for (const auto& c : cases) {
        EXPECT_EQ(
            refusalOf([&] {
                storeStatement(books, {item("10", "25"), item(c.amount, c.rate)}, posting::zamkni_hkf(books, "BF"));
            }),
            QString(c.refusal) + " Vymažte ji, nebo nahrajte výpis znovu a zadejte kurs.")
            << c.amount;
        EXPECT_TRUE(books.platby.rows().empty()) << c.amount;
        EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "E1")->zustmuc, 0) << c.amount;
    }

    // A format that takes its rates from the currency list asks none: the rate is mended there.
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& currency) { currency.kurs = 0; });
    addImport(8, {});
    const QByteArray euros = formats::readBytes(samplePath("zivnobanka.rsa")).split('\n')[2];
    formats::writeBytes(folder.filePath("euro.rsa"), QByteArray(euros).replace("1000000005", "0300000002") + '\n');
    run("vstb").press(Qt::Key_Down).press(Qt::Key_Return).press(Qt::Key_Return);
    user.click("uložit").yes("Uložit nahrané platby");
    user.ok("Platba -10,00 EUR ze dne 16.03.2012 na výpisu číslo 3 účtu E1 by v kurzu 0,000 dala 0 Kč. Vymažte ji, "
            "nebo opravte kurs měny EUR v číselníku měn a nahrajte výpis znovu.");
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
    EXPECT_TRUE(books.platby.rows().empty());

    storeStatement(books, {item("0", "0"), item("1", "0.01")}, posting::zamkni_hkf(books, "BF"));
    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].caspl, money("0.01"));
    EXPECT_THAT(test::journalOf(books), ElementsAre("2012/03 22110 MD 0,01", "2012/03 56810 DAL 0,01"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// A statement may name the currency of each item. On an account kept in euros an item in another currency would add
// that currency's amount to the balance in euros: the save stores none of the file. A crown item, such as a fee,
// moves the crowns alone.
TEST_F(StatementImport, RefusesAnItemInAnotherCurrencyThanItsAccountKeeps)
{
    addEuroAccount();
    const auto item = [](bool foreign, const char* currency, const char* amount) {
        return StagedItem{.obdpl = Period(201203),
                          .cvupl = 5,
                          .caspl = money(amount),
                          .datpl = QDate(2012, 3, 15),
                          .anupl = 22110,
                          .banpl = "E1",
                          .cizmpl = foreign,
                          .menapl = currency,
                          .kurspl = money(foreign ? "25" : "1")};
    };
    EXPECT_EQ(refusalOf([&] {
                  storeStatement(books, {item(true, "EUR", "100"), item(true, "usd", "-40")},
                                 posting::zamkni_hkf(books, "BF"));
              }),
              "Platbu v usd ze dne 15.03.2012 na výpisu číslo 5 nelze uložit na účet E1, který je veden v EUR.");
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "E1")->zustmuc, 0);

    storeStatement(books, {item(true, "eur", "100"), item(false, "", "-30")}, posting::zamkni_hkf(books, "BF"));
    const Uctyb euros = books.uctyb.find(Uctyb::Druuc == "E1").value();
    EXPECT_EQ(euros.zustmuc, money("100"));
    EXPECT_EQ(euros.zustuc, money("2470"));
}

TEST_F(StatementImport, BridgesAPaymentIntoTheInvoicesLaterPeriod)
{
    const Faktury later = test::addInvoice(books, {.obdfa = Period(201204), .cisfa = 4400, .casfa = 5000});
    addImport(2, {});
    QByteArray file = formats::readBytes(samplePath("csob.gpc"));
    file =
        file.left(file.indexOf("\r\n") + 2) +
        file.mid(file.indexOf("075"), 128).replace("000001210040", "000000500000").replace("0002012007", "0000004400");
    file.replace("012150312", "012300312"); // the statement of 30.03.2012
    formats::writeBytes(folder.filePath("later.gpc"), file);
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    EXPECT_THAT(test::journalOf(books), ElementsAre("2012/03 22100 MD 5000,00", "2012/03 39500 DAL 5000,00",
                                                    "2012/04 39500 MD 5000,00", "2012/04 31100 DAL 5000,00"));
    const std::vector<Plafa> log = books.plafa.rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].zobd, Period(201204));
    EXPECT_EQ(books.faktury.read(later.recno).pobdfa, Period(201203));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, LeavesOpenAPaymentThatPeriodsForbidPairing)
{
    books.dod.edit([](Dod& company) {
        company.dneparovat = true;
        company.dobdo = Period(201204);
    });
    books.predkb.append({.ucetpk = "1234567-890/0800", .nazevpk = "Nepoužije se", .aucetpk = 60200, .typpl = "U"});
    const Faktury later = test::addInvoice(books, {.obdfa = Period(201204), .cisfa = 2012007, .casfa = 12100});
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    const Platby first = books.platby.rows().front();
    EXPECT_FALSE(first.zrupl) << "and no rule is tried";
    EXPECT_EQ(first.zbypl, money("12100.40"));
    EXPECT_FALSE(books.faktury.read(later.recno).zrufa);
    EXPECT_TRUE(test::journalOf(books, Hlaknif::Ucet == 60200).isEmpty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, LeavesOpenAPaymentWhosePairingWouldNeedAMissingAccount)
{
    books.transaction([&] {
        books.dod.edit([](Dod& company) { company.ducz = 0; });
        books.uctyb.all().edit([](Uctyb& account) { account.staucd = 0; });
    });
    const Faktury rounded = test::addInvoice(books, {.cisfa = 2012007, .casfa = 12100}),
                  later = test::addInvoice(books, {.obdfa = Period(201204), .smefa = "D", .cisfa = 880, .casfa = 1300}),
                  bridged = test::addInvoice(books, {.obdfa = Period(201204), .cisfa = 999, .casfa = 500});
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(std::tuple(items[0].zrupl, items[0].zbypl), std::tuple(false, money("12100.40")));
    EXPECT_EQ(std::tuple(items[1].zrupl, items[1].zbypl), std::tuple(false, money("-1300")));
    EXPECT_TRUE(items[3].zrupl) << "its receipt has the interim account";
    EXPECT_EQ(std::tuple(books.faktury.read(rounded.recno).zbyfa, books.faktury.read(later.recno).zbyfa,
                         books.faktury.read(bridged.recno).zbyfa),
              std::tuple(money("12100"), money("1300"), money("0")));
    EXPECT_TRUE(test::journalOf(books, Hlaknif::Ucet == 0).isEmpty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// A rule that lacks an account refused the save of the whole statement.
TEST_F(StatementImport, LeavesOpenAnItemWhoseRuleLacksAnAccount)
{
    books.dandok.append({.drudd = "P1"});
    books.predkb.append({.ucetpk = "2000000-018/0100", .nazevpk = "Bez účtu", .typpl = "U"});
    books.predkb.append({.nazevpk = "Bez zálohy",
                         .vspk = 999,
                         .aucetpk = 60400,
                         .caspl = 500,
                         .typpl = "D",
                         .dddpl = "P1",
                         .caspl2 = 500,
                         .zalpl = 100});
    const Faktury issued = test::addInvoice(books, {.cisfa = 2012007, .casfa = 12100});
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    for (const int left : {2, 3}) {
        EXPECT_FALSE(items[left].zrupl);
        EXPECT_EQ(items[left].zbypl, items[left].caspl);
        EXPECT_EQ(items[left].typpl, "");
    }
    EXPECT_TRUE(books.faktury.read(issued.recno).zrufa) << "the rest of the statement is stored";
    EXPECT_EQ(books.plafa.rows().size(), 1u);
    EXPECT_TRUE(test::journalOf(books, Hlaknif::Ucet == 0).isEmpty());
    EXPECT_EQ(account().zustuc, money("21150.40"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

// A tax-document rule whose kind was removed from the list after the rule was saved would make its item a tax
// document that the VAT return does not count: the item is left for the user to post.
TEST_F(StatementImport, LeavesOpenAnItemWhoseRuleTakesATaxDocumentKindRemovedFromTheList)
{
    books.dandok.append({.drudd = "P1"});
    for (const char* kind : {"P1", "P9"})
        books.predkb.append(
            {.nazevpk = kind, .vspk = 999, .aucetpk = 60400, .caspl = 500, .typpl = "D", .dddpl = kind, .caspl0 = 500});
    addImport(2, {"csob.gpc"});
    const auto importedItem = [&] {
        run("vstb").press(Qt::Key_Return);
        user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
        return books.platby.where(Platby::Cispl == 999).rows().back();
    };

    const Platby posted = importedItem();
    EXPECT_TRUE(posted.zrupl);
    EXPECT_EQ(posted.typpl, "D");
    EXPECT_EQ(posted.dddpl, "P1");

    books.transaction([&] {
        books.platby.all().remove();
        books.predkb.where(Predkb::Dddpl == "P1").remove();
    });
    const Platby left = importedItem();
    EXPECT_FALSE(left.zrupl);
    EXPECT_EQ(left.typpl, "");
    EXPECT_EQ(left.zbypl, money("500"));
    EXPECT_EQ(books.plafa.rows().size(), 1u) << "the first import's posting alone";
}

// The centre and the job of a rule may have been removed from their lists after the rule was saved: its item is left
// for the user to post rather than posted to a centre or a job that no list holds.
TEST_F(StatementImport, LeavesOpenAnItemWhoseRuleTakesACentreOrJobRemovedFromItsList)
{
    books.transaction([&] {
        books.dod.edit([](Dod& company) { company.dstr = company.dzak = true; });
        books.syucty.where(Syucty::Sucet == 604).edit([](Syucty& synthetic) {
            synthetic.sstred = synthetic.szakaz = true;
        });
        books.str.append({.scis = 5});
        books.uzakaz.append({.zcis = "Z1"});
    });
    loadCompanySettings(books);
    books.predkb.append({.nazevpk = "Tržba", .vspk = 999, .aucetpk = 60400, .strpk = 5, .zakpk = "Z1", .typpl = "U"});
    addImport(2, {"csob.gpc"});
    const auto importedItem = [&] {
        run("vstb").press(Qt::Key_Return);
        user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
        return books.platby.where(Platby::Cispl == 999).rows().back();
    };

    EXPECT_TRUE(importedItem().zrupl);
    EXPECT_EQ(test::journalOf(books, Hlaknif::Ucet == 60400 && Hlaknif::Str == 5 && Hlaknif::Zak == "Z1").size(), 1);

    for (const auto& remove :
         std::vector<std::function<void()>>{[&] { books.str.all().remove(); }, [&] { books.uzakaz.all().remove(); }}) {
        books.transaction([&] {
            books.platby.all().remove();
            books.hlaknif.all().remove();
            books.str.append({.scis = 5});
            books.uzakaz.append({.zcis = "Z1"});
            remove();
        });
        const Platby left = importedItem();
        EXPECT_FALSE(left.zrupl);
        EXPECT_EQ(left.zbypl, money("500"));
        EXPECT_TRUE(test::journalOf(books, Hlaknif::Ucet == 60400).isEmpty());
    }
}

TEST_F(StatementImport, LeavesOpenAnItemWhoseRuleNamesAnAccountRemovedFromTheChart)
{
    books.predkb.append({.ucetpk = "2000000-018/0100", .nazevpk = "Poplatky", .aucetpk = 56810, .typpl = "U"});
    books.anucty.where(Anucty::Aucet == 56810).remove();
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[2].zrupl);
    EXPECT_EQ(items[2].zbypl, items[2].caspl);
    EXPECT_TRUE(test::journalOf(books, Hlaknif::Ucet == 56810).isEmpty());
    EXPECT_EQ(account().zustuc, money("21150.40"));
}

TEST_F(StatementImport, SettlesParcelsPaidOnDelivery)
{
    books.uctyb.append({.druuc = "PP",
                        .nazuc = "Dobírky PPL",
                        .ucetb2 = 999,
                        .ucetb3 = 999,
                        .uctuc = 26100,
                        .staucm = 39500,
                        .staucd = 39500,
                        .zustuc = 700,
                        .obdjb = Period(201203)});
    addImport(13, {"ppl.txt"}, true);
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Některé platby nepatří do aktuálního období. Uložit ?");
    user.yes("O P R A V D U  uložit platby do aktuálního období ?");
    user.ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].cvupl, 101001);
    EXPECT_EQ(items[2].cvupl, 101003);
    EXPECT_EQ(items[2].caspl, money("-1815.50"));
    EXPECT_EQ(items[2].cispl, 9);
    EXPECT_EQ(items[2].adrpl, "Celkem 10.04.2012");
    for (const Platby& item : items)
        EXPECT_EQ(item.obdpl, Period(201204));
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "PP")->zustuc, money("700"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("ppl.bak")));

    run("vstb");
    test::GridUser files(user);
    EXPECT_TRUE(files.rows().empty()) << "the loaded file is not offered again";
    user.click("konec").finish();
}

TEST_F(StatementImport, TheReviewByKeyboardAlone)
{
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    test::GridUser review(user);
    user.press(Qt::Key_Space);
    EXPECT_THAT(review.column("Vyber"), ElementsAre("ANO", "NE", "NE", "NE")) << "Space ticks the first item";
    user.press(Qt::Key_F6).menu("Označit všechny záporné");
    EXPECT_THAT(review.column("Vyber"), ElementsAre("ANO", "ANO", "ANO", "NE"));
    user.press(Qt::Key_F6).menu("Vymazat platbu").yes("Vymazat platbu Platba faktury ?");
    EXPECT_THAT(review.column("Popis"), ElementsAre("Dodavatel", "Poplatek", "Neznámá platba"));
    user.press(Qt::Key_F6).menu("Zrušit označení");
    EXPECT_THAT(review.column("Vyber"), ElementsAre("NE", "NE", "NE"));
    // A description typed past its twenty letters stays in its cell: the rest must not overwrite the symbol beside it.
    user.press(Qt::Key_Right, 6).press(Qt::Key_F2).press(Qt::CTRL | Qt::Key_A);
    user.type("Dodávka dřeva a lepidel 3/12").press(Qt::Key_Return);
    EXPECT_THAT(review.column("Popis"), ElementsAre("Dodávka dřeva a lepi", "Poplatek", "Neznámá platba"));
    EXPECT_THAT(review.column("Var.symbol"), ElementsAre("880", "0", "999"));
    user.press(Qt::Key_Escape).no("Ukončit bez uložení ?");
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
    EXPECT_TRUE(books.platby.rows().empty());
}

TEST_F(StatementImport, TheReviewKeepsItsRowAfterTheMenu)
{
    addImport(2, {"csob.gpc"});
    run("vstb").press(Qt::Key_Return);
    test::GridUser review(user);
    const auto removeTicked = [&] {
        user.press(Qt::Key_F6).menu("Vymazat všechny označené").yes("Vymazat všechny označené platby ?");
    };
    // The first two ticked and removed: the third item, which was current, stays so.
    user.press(Qt::Key_Space).press(Qt::Key_Down).press(Qt::Key_Space).press(Qt::Key_Down);
    EXPECT_EQ(review.current("Popis"), "Poplatek");
    removeTicked();
    EXPECT_THAT(review.column("Popis"), ElementsAre("Poplatek", "Neznámá platba"));
    EXPECT_EQ(review.currentRow(), 0);
    // The current item removed: the list goes to its first row.
    user.press(Qt::Key_Down).press(Qt::Key_Space);
    removeTicked();
    EXPECT_THAT(review.column("Popis"), ElementsAre("Poplatek"));
    EXPECT_EQ(review.currentRow(), 0);
    user.press(Qt::Key_Escape).yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();
}

TEST_F(StatementImport, RefusesAForeignCodePage)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    addImport(2, {});
    formats::writeBytes(folder.filePath("utf.gpc"), formats::decode(whole).toUtf8());
    run("vstb").press(Qt::Key_Return);
    user.ok("Soubor " + folder.filePath("utf.gpc") + " nelze nahrát: není v kódu Windows-1250 (řádek 1).").finish();
}

/// The items that the import run stages from a file of the format, as text, or the refusal.
QString stagedFrom(int format, const QString& path)
{
    BankSetting setting;
    setting.company.dobdb = Period(201203);
    for (const auto& [prefix, number] : std::vector<std::pair<int, qint64>>{
             {0, 1000000005}, {0, 300000002}, {19, 123456789}, {19, 1234567890}, {0, 999999}, {1, 999999}})
        setting.accounts.push_back({.druuc = QString::number(setting.accounts.size()),
                                    .ucetb1 = prefix,
                                    .ucetb2 = int(number / 1000),
                                    .ucetb3 = int(number % 1000)});
    Staging staging;
    try {
        readStatement(
            staging, format, path, 0, setting, [](const QString&, QDate, Decimal proposed) { return proposed; },
            [](const QString&, bool) {});
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
    QString text;
    for (const Platbyd& item : staging.items)
        text += item.banpl + ' ' + QString::number(item.cvupl) + ' ' + item.datpl.toString("dd.MM.yyyy") + ' ' +
                item.caspl.toString(2) + ' ' + QString::number(item.cispl) + ' ' + item.adrpl + '\n';
    return text;
}

// Whatever ends its lines, a file reads alike. Programs of DOS end their text files with Ctrl+Z, which a format that
// reads every line took for a record cut short; an editor leaves a blank line or blanks behind the last break.
TEST(StatementFiles, AFileReadsAlikeWhateverEndsItsLines)
{
    const QTemporaryDir folder;
    for (const auto& [format, sample] : std::vector<std::pair<int, QString>>{{1, "kb.gpc"},
                                                                             {2, "csob.gpc"},
                                                                             {3, "homebanking.dat"},
                                                                             {4, "raiffeisen.ace"},
                                                                             {5, "citibank.csv"},
                                                                             {6, "multicash.sta"},
                                                                             {7, "best.kmo"},
                                                                             {8, "zivnobanka.rsa"},
                                                                             {9, "interbanka.ace"},
                                                                             {10, "sporitelna.csv"},
                                                                             {11, "citidirect.dsk"},
                                                                             {12, "csob.xml"},
                                                                             {13, "ppl.txt"},
                                                                             {14, "volksbank.sta"},
                                                                             {15, "posta.txt"},
                                                                             {16, "oberbank.sta"}}) {
        SCOPED_TRACE(sample.toStdString());
        const QString path = folder.filePath(sample);
        const QByteArray whole = formats::readBytes(samplePath(sample));
        formats::writeBytes(path, whole);
        const QString plain = stagedFrom(format, path);
        ASSERT_TRUE(plain.contains(' ') && !plain.startsWith("Soubor")) << plain.toStdString();
        QByteArray lf = whole;
        lf.replace("\r\n", "\n");
        std::vector<std::pair<const char*, QByteArray>> variants{{"Ctrl+Z", whole + "\x1A"},
                                                                 {"LF", lf},
                                                                 {"CR", QByteArray(lf).replace('\n', '\r')},
                                                                 {"CR LF", QByteArray(lf).replace("\n", "\r\n")}};
        // These samples end inside an item, which without its break may have been cut.
        if (format != 6 && format != 16)
            variants.emplace_back("no last break", lf.endsWith('\n') ? lf.chopped(1) : lf);
        // Every line of a PPL list after the first is a parcel, a blank one too; blank lines of the formats that read
        // every line are items of no account, which no bank account of the firm takes.
        if (format != 13)
            variants.emplace_back("blanks after the last break", lf + "  \n\n");
        for (const auto& [what, bytes] : variants) {
            formats::writeBytes(path, bytes);
            EXPECT_EQ(stagedFrom(format, path), plain) << what;
        }
    }
}

// The formats of tags and separators read descriptions in UTF-8 as two letters for each Czech one.
TEST(StatementFiles, AFileOfTagsAndSeparatorsInUtf8ReadsAsInTheCodePage)
{
    const QTemporaryDir folder;
    for (const auto& [format, sample] : std::vector<std::pair<int, QString>>{{5, "citibank.csv"},
                                                                             {6, "multicash.sta"},
                                                                             {11, "citidirect.dsk"},
                                                                             {12, "csob.xml"},
                                                                             {14, "volksbank.sta"}}) {
        SCOPED_TRACE(sample.toStdString());
        const QString path = folder.filePath(sample);
        const QByteArray whole = formats::readBytes(samplePath(sample));
        formats::writeBytes(path, whole);
        const QString plain = stagedFrom(format, path);
        ASSERT_FALSE(plain.startsWith("Soubor")) << plain.toStdString();
        formats::writeBytes(path, formats::decode(whole).toUtf8());
        EXPECT_EQ(stagedFrom(format, path), plain);
    }
}

// The review cannot change a statement's number: one past three digits is taken by its last three, as in every format.
TEST(StatementFiles, TakesACitiDirectOrCsobXmlStatementNumberedPastThreeDigitsByItsLastThree)
{
    const QTemporaryDir folder;
    for (const auto& [format, sample, number, longer] : std::vector<std::tuple<int, QString, QByteArray, QByteArray>>{
             {11, "citidirect.dsk", ",15.03.12,12,", ",15.03.12,01234,"}, {12, "csob.xml", ">12<", ">1234<"}}) {
        SCOPED_TRACE(sample.toStdString());
        const QString path = folder.filePath(sample);
        QByteArray bytes = formats::readBytes(samplePath(sample));
        formats::writeBytes(path, bytes);
        // The items of statement 12 come as those of statement 234, and those of any other statement as they were.
        QStringList items = stagedFrom(format, path).split('\n');
        ASSERT_TRUE(items.front().section(' ', 1, 1) == "12") << items.front().toStdString();
        for (QString& item : items)
            if (item.section(' ', 1, 1) == "12")
                item = item.section(' ', 0, 0) + " 234 " + item.section(' ', 2);
        formats::writeBytes(path, bytes.replace(number, longer));
        EXPECT_EQ(stagedFrom(format, path), items.join('\n'));
    }
}

// The savings bank's labels in UTF-8 are found as in code page 1250: its account, and the refused direct debit left
// out.
TEST(StatementFiles, ReadsASavingsBankFileInUtf8AsInCodePage1250)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("utf.csv");
    const QString text = formats::decode(formats::readBytes(samplePath("sporitelna.csv")));
    formats::writeBytes(path, text.toUtf8());
    const QString staged = stagedFrom(10, path);
    EXPECT_EQ(staged, stagedFrom(10, samplePath("sporitelna.csv")));
    EXPECT_TRUE(staged.contains(' ') && !staged.startsWith("Soubor")) << staged.toStdString();
}

// The bank book holds a debit of twelve whole digits; a wider amount was refused only by the save, naming no line.
TEST_F(StatementImport, StoresTheLargestBestAmountAndRefusesAWiderOneAtItsLine)
{
    QByteArray item = formats::readBytes(samplePath("best.kmo")).split('\n').at(2).trimmed();
    item.replace(7, 16, "0000001000000005").replace(46, 1, "0");
    const QString path = folder.filePath("big.kmo");
    const auto staged = [&](const QByteArray& amount) {
        formats::writeBytes(path, "HO\r\n" + QByteArray(item).replace(50, 15, amount) + "\r\nTO\r\n");
        Staging staging;
        readStatement(
            staging, 7, path, 0, bankSetting(books, 7),
            [](const QString&, QDate, Decimal proposed) { return proposed; }, [](const QString&, bool) {});
        return staging.items;
    };
    storeStatement(books, staged("099999999999999"), posting::zamkni_hkf(books, "BF"));
    ASSERT_EQ(books.platby.rows().size(), 1u);
    EXPECT_EQ(books.platby.rows().front().caspl, money("-999999999999.99"));
    EXPECT_EQ(account().zustuc, money("10000") - money("999999999999.99"));

    EXPECT_EQ(refusalOf([&] { staged("999999999999999"); }),
              "Soubor " + path + " nelze nahrát: číslo se nevejde do pole částka (řádek 2).");
}

// The review cannot change a statement's number, so one that the bank book cannot hold would keep the file out.
TEST_F(StatementImport, TakesAStatementNumberedPastThreeDigitsByItsLastThree)
{
    addEuroAccount();
    addImport(6, {});
    QByteArray sta = formats::readBytes(samplePath("multicash_eur.sta"));
    formats::writeBytes(folder.filePath("far.sta"), sta.replace(":28C:00007/1", ":28C:01234"));
    run("vstb").press(Qt::Key_Return);
    user.click("OK");
    test::GridUser review(user);
    EXPECT_EQ(review.cell(0, "Výpis"), "234");
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().cvupl, 234001);
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "E1")->cisuc, 234);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, KeepsAmountsOfMoreDecimalsToTheHaler)
{
    // Two debits of 1 234,505 in a file whose amounts are written with a decimal point.
    const QByteArray line = formats::readBytes(samplePath("interbanka.ace")).split('\n').front();
    QByteArray item = QByteArray(line).replace("           1 234.50D", "          1 234.505D");
    ASSERT_NE(item, line);
    addImport(9, {});
    formats::writeBytes(folder.filePath("tri.ace"), item + '\n' + item + '\n');
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?").ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 2u);
    for (const Platby& stored : items) {
        EXPECT_EQ(stored.caspl, money("-1234.51"));
        EXPECT_EQ(stored.zbypl, money("-1234.51"));
    }
    EXPECT_EQ(account().zustuc, money("7530.98")) << "the balance moves by the items as they are stored";
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::bankimport

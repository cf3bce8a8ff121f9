#include "bankimport/commands.h"
#include "bankimport/rules/settings.h"
#include "bankimport/tests/samples.h"
#include "framework/formats/files.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace obrix::bankimport {
namespace {

using testing::ElementsAre;

Decimal money(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

/// Account "01", number 1000000005 on 22100 with 10,000.00, receipts bridged by 39500; rounding to 56800.
struct StatementImport : test::FormTest {
    StatementImport()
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

    test::User& run(const QString& command) { return user.run(addCommands, command); }
    Uctyb account() { return books.uctyb.find(Uctyb::Druuc == "01").value(); }

    QTemporaryDir folder;
};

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
    user.click("Vymazání platby, hromadné označení, ...").menu("Vymazat všechny označené");
    user.yes("Vymazat všechny označené platby ?");
    EXPECT_TRUE(review.rows().empty());
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?").ok("Nahrané platby byly uloženy").finish();
    EXPECT_EQ(books.platby.rows().size(), 4u);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, RefusesABadFileAndStagesNothing)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    addImport(2, {});
    formats::writeBytes(folder.filePath("cut.gpc"), whole.left(whole.lastIndexOf("075") + 80));
    run("vstb").press(Qt::Key_Return);
    user.ok("Soubor " + folder.filePath("cut.gpc") + " nelze nahrát: končí uprostřed záznamu (řádek 5).").finish();
    EXPECT_TRUE(books.platby.rows().empty());
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(StatementImport, RenamesTheLoadedFile)
{
    addImport(2, {"csob.gpc"}, true);
    run("vstb").press(Qt::Key_Return);
    user.click("uložit").yes("Uložit").ok("Nahrané platby byly uloženy").finish();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("csob.bak")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("csob.gpc")));
    EXPECT_EQ(books.platby.rows().size(), 4u);
}

} // namespace
} // namespace obrix::bankimport

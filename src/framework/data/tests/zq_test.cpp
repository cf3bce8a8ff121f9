/*
 * Checks how zq runs an action and what remains when it fails: which messages are shown, what is
 * logged and which changes are undone. Actions are passed to attempt, which turns an exception
 * into false, and the tests then look at interaction, at the tables and at the text file of
 * errors. The last test concerns the folders in which books look for their tables.
 */
#include "framework/data/logs.h"
#include "framework/formats/code_page.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix {
namespace {

using testing::ElementsAre;

struct ZqTest : testing::Test, test::Company {
    // The file is decoded from its code page before it is compared, and its lines end in CR LF.
    QStringList errorLog() { return formats::decode(test::readFile(startFolder / "chyby.!!!")).split("\r\n"); }
};

TEST_F(ZqTest, ARefusalIsShownAndNotLogged)
{
    // In the default style # breaks the line, while the Stop style leaves it in the text. The
    // Silent style shows nothing, so three refusals give two messages.
    EXPECT_FALSE(zq.attempt([] { throw Refusal("První#druhý"); }));
    EXPECT_FALSE(zq.attempt([] { throw Refusal("Účet #5", Refusal::Style::Stop); }));
    EXPECT_FALSE(zq.attempt([] { throw Refusal("Už víte", Refusal::Style::Silent); }));
    EXPECT_THAT(interaction.messages, ElementsAre("První\ndruhý", "Účet #5"));
    EXPECT_FALSE(QFile::exists(startFolder / "chyby.!!!"));
}

TEST_F(ZqTest, AnErrorUndoesTheActionButNotItsLogRows)
{
    // With this table present, errors are recorded in it as well as in the text file.
    station.store.create(books.folder, "CHYBY", Chyby::structure().fields());
    EXPECT_FALSE(zq.attempt([&] {
        const auto locks = zq.z_flock({books.hlaknif});
        books.transaction([&] {
            books.hlaknif.append({});
            uloz_akci(books, "BANKA", "Uložení", "výpis");
            zq.chyba("Začátek");
            throw Error("Přetečení");
        });
    }));

    // The transaction takes back the new row and the lock is released, but the event and both
    // error rows written inside the transaction remain.
    EXPECT_EQ(books.hlaknif.count(), 0);
    EXPECT_EQ(books.zq_lock.row().uzivatel, 0);
    EXPECT_THAT(books.use<Akce>("AKCE").rows(),
                ElementsAre(Akce{1, clock.now(), 1, "A", "BANKA", "Uložení", "výpis", 1}));
    EXPECT_EQ(books.use<Chyby>("CHYBY").count(), 2);
    ASSERT_EQ(interaction.errors.size(), 1);
    EXPECT_TRUE(interaction.errors[0].program.startsWith("zq_test.cpp  řádek: "));
    EXPECT_THAT(errorLog(),
                ElementsAre("", "15.03.2012-10:00:00 Chyba:    0 - Začátek PROGRAM: Hlášení nepředáno",
                            "15.03.2012-10:00:00 Chyba:    2 - Přetečení PROGRAM: " + interaction.errors[0].program,
                            "15.03.2012-10:00:00 POKRAČOVÁNÍ V PROGRAMU"));
}

TEST_F(ZqTest, EndingTheProgramUnwindsEveryAction)
{
    interaction.goesOnAfterError = false;
    EXPECT_FALSE(zq.attempt([&] {
        // The inner attempt handles the exception and returns, so the outer action would go on. It
        // is leaveIfEnded that unwinds it once the user has chosen to end the program.
        zq.attempt([] { throw std::bad_alloc(); });
        zq.leaveIfEnded();
        ADD_FAILURE() << "the command went on";
    }));
    // After the end was chosen, attempt does not even start another action.
    EXPECT_FALSE(zq.attempt([] { ADD_FAILURE() << "another action ran"; }));
    ASSERT_EQ(interaction.errors.size(), 1);
    EXPECT_EQ(interaction.errors[0].program, "std::bad_alloc");
    EXPECT_TRUE(errorLog().last().endsWith("PROGRAM UKONČEN"));
}

TEST_F(ZqTest, NobodyIsWaitedForInsideATransaction)
{
    // A question inside a transaction is an error, raised before anything is shown.
    EXPECT_THROW(books.transaction([&] { return zq.jistota("Uložit ?"); }), Error);
    EXPECT_THAT(interaction.messages, ElementsAre());
}

TEST_F(ZqTest, AMissingTableIsRefusedAndLogged)
{
    EXPECT_FALSE(zq.attempt([&] { zq.use("NENI").open(); }));
    // Unlike the refusals in the first test, this one is also written to the error log.
    EXPECT_TRUE(interaction.messages.value(0).startsWith("ZQ.USE: Nepodařilo se otevřít soubor  "));
    EXPECT_TRUE(interaction.errors.empty());
    EXPECT_TRUE(errorLog().last().endsWith("PROGRAM: Hlášení nepředáno"));
}

TEST_F(ZqTest, RecordsNoEventsWhenTheCompanyKeepsNone)
{
    configure([](Dod& dod) { dod.akce = 0; });
    uloz_akci(books, "SPRÁVA", "Nic");
    EXPECT_FALSE(zq.use("AKCE").exists());
}

TEST_F(ZqTest, BooksOfAnotherFolderNeverFallBackOnTheCompanyInUse)
{
    const QString lastYear = addFolder("2011");
    station.store.drop(lastYear, "STR");
    Books old(zq, "2011", Access::ReadOnly);
    // STR exists in the folder of the company in use, but books opened for 2011 must not borrow it
    // from there.
    EXPECT_FALSE(old.str.exists());
    EXPECT_ANY_THROW(old.afm.append({}));

    // Now 2011 is itself the company in use, with CIS as its second folder, so the missing STR is
    // found in CIS.
    station.useCompany("2011", "CIS");
    Books current(zq);
    EXPECT_EQ(current.dod.folder(), lastYear);
    EXPECT_EQ(current.str.folder(), books.folder);
}

} // namespace
} // namespace obrix

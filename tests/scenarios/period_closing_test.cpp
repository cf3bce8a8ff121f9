// A month of one cash desk from its closing to a correction after it, through the commands of the cash book and of
// the ledger.
#include "cash/commands.h"
#include "ledger/commands.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

namespace obrix {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks that closing January puts unposted cash documents on transit accounts, that a later
// posting clears them in February, and that a locked month accepts a correction only after it is
// reopened. The fixture sets up the books at 2012/01, and its helpers run commands through one
// simulated user, then read the results from the tables. The steps of the test build on each
// other: every expected journal, lock and total depends on the documents posted before it, so they
// can't be reordered.
struct ClosingStory : testing::Test, test::Company {
    ClosingStory() { test::useUsualSetting(books, Period(201201)); }

    test::User& cash(const QString& command) { return user.run(cash::addCommands, command); }
    test::User& ledger(const QString& command) { return user.run(ledger::addCommands, command); }

    /// Posts the first document that the deferred posting lists, as it proposes.
    void postFirst()
    {
        cash("uctpo").click("zaúčtovat").click("uložit");
        user.press(Qt::Key_Escape).finish();
    }

    /// "account MD DAL" of every account that the journal has moved in these months.
    QStringList turnovers()
    {
        // The map keeps the accounts in ascending order, which the ordered comparison in the test
        // relies on.
        std::map<int, std::pair<Decimal, Decimal>> sums;
        books.hlaknif.where(between(Hlaknif::Obdobi, Period(201201), Period(201202))).forEach([&](const Hlaknif& line) {
            sums[line.ucet].first += line.md;
            sums[line.ucet].second += line.dal;
        });
        QStringList texts;
        for (const auto& [account, sides] : sums)
            texts << QString("%1 %2 %3").arg(account).arg(sides.first.toString(2), sides.second.toString(2));
        return texts;
    }

    std::vector<Period> periods()
    {
        // After a closing the first four periods are the open ones and the last four the closed
        // ones; the test compares them by position.
        const Dod company = books.dod.row();
        return {company.dobdp,  company.dobdb,  company.dobdd,  company.dobdo,
                company.dobdzp, company.dobdzb, company.dobdzd, company.dobdzo};
    }

    // Must stay declared before the two grids, which are built from it.
    test::User user{*this};
    test::GridUser groups{user, 0}, rows{user, 1};
};

TEST_F(ClosingStory, UnpostedDocumentsAreCarriedOverAndAPostedOneCorrectedAfterwards)
{
    const Pokladna first = test::addCashDocument(books, 400, {.nazpo = "Tržba"});
    postFirst();
    test::addCashDocument(books, 900, {.nazpo = "Záloha"});
    test::addCashDocument(books, -250, {.nazpo = "Nákup"});

    // The posted 400 stays as it is, while 900 goes against 39510 and -250 against 39520, so the
    // closing leaves six locked lines.
    ledger("uzaver(' ')").click("OK").yes("Přejete si uzavřít období 2012/01 ?");
    user.ok("Uzávěrka proběhla a bylo nastaveno období 2012/02 !").finish();
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/01 21100 MD 400,00", "2012/01 60200 DAL 400,00", "2012/01 21100 MD 900,00",
                            "2012/01 39510 DAL 900,00", "2012/01 21100 DAL 250,00", "2012/01 39520 MD 250,00"));
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Zamk).count(), 6);
    const Period january(201201), february(201202);
    EXPECT_THAT(periods(), ElementsAre(february, february, february, february, january, january, january, january));

    cash("hledpo");
    groups.click(0);
    user.click("konta");
    EXPECT_THAT(groups.column("Popis"), ElementsAre("zaúčtování", "nový pohyb"));
    EXPECT_EQ(groups.rows().back(), "2012/02|nový pohyb");
    EXPECT_FALSE(user.isEnabled("uložit"));
    user.press(Qt::Key_Escape).press(Qt::Key_Escape).finish();

    // The 900 is now first in the list. Its posting debits 39510 and so clears January's credit
    // there; the -250 is never posted, and 39520 keeps its 250.
    postFirst();
    EXPECT_THAT(journalOf(books, Hlaknif::Obdobi == february),
                ElementsAre("2012/02 39510 MD 900,00", "2012/02 60200 DAL 900,00"));

    ledger("obdfin").choose("Účetní deník:", "Pokladny").fill("Přejete si změnit stav v deníku za období:", "201201");
    user.click("otevřít").ok("Položky v účetním deníku byly otevřeny.");
    // Reopening January moves the closed period back to the month before it, across the turn of
    // the year.
    EXPECT_EQ(books.dod.row().dobdzp, Period(201112));
    user.click("konec").finish();

    cash("hledpo");
    groups.click(0);
    user.click("konta");
    // Row 1 is the 60200 line, as rows count from zero. Its 400 is split into 150 there and 250 on
    // 60400, so the document still balances; the empty entry passes over a box so that 250 lands
    // on the DAL side.
    rows.fill(1, "Dal", "150").press(Qt::Key_Down).type("60400").enter("").enter("250");
    user.click("uložit").ok("Zaúčtování bylo uloženo");
    user.press(Qt::Key_Escape).press(Qt::Key_Escape).finish();
    ledger("obdfin").choose("Účetní deník:", "Pokladny").fill("Přejete si změnit stav v deníku za období:", "201201");
    user.click("uzavřít").ok("Položky v účetním deníku byly uzamčeny.").click("konec").finish();
    EXPECT_EQ(books.dod.row().dobdzp, january);
    // The line added by the correction must be locked too, not just the earlier ones.
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Obdobi == january && !Hlaknif::Zamk).count(), 0);

    // For 21100, MD is 400 + 900 = 1300; for 60200, DAL is 150 from January plus 900 from February
    // = 1050.
    EXPECT_THAT(turnovers(), ElementsAre("21100 1300,00 250,00", "39510 900,00 900,00", "39520 250,00 0,00",
                                         "60200 0,00 1050,00", "60400 0,00 250,00"));
    EXPECT_EQ(books.hlaknif.all().sum(Hlaknif::Md), 2450);
    EXPECT_EQ(books.hlaknif.all().sum(Hlaknif::Dal), 2450);
    ledger("t0denik(' ')").fill("Období (RRRR/MM):", "201201").click("Kontrola obratů");
    EXPECT_THAT(user.click("tisk").printed(), test::HasText("Všechny doklady mají strany vyrovnané."));
    user.click("konec").finish();
    EXPECT_EQ(first.caspop, 400);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix

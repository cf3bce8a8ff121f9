/*
 * Drives the reposting of invoices from one analytic account to another, through the form of the
 * command uctfass in the first two tests and by calling repostInvoice in the last two. The fixture
 * fills the books with invoices on account 31100 that differ in due date, side, currency and
 * settled mark, and the tests pick up from there. Results are judged by the journal lines, the
 * refusal texts and the invoices read back by recno, because the fixture's own copies date from
 * before the write-offs.
 */
#include "posting/rules/settlement.h"
#include "saldo/commands.h"
#include "saldo/rules/reposting.h"
#include "saldo/tests/meanwhile.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

struct Reposting : FormTest {
    Reposting()
    {
        useUsualSetting(books);
        // Added only when the usual setting lacks it, so the chart never gets a second row for
        // 31110.
        if (!books.anucty.find(Anucty::Aucet == 31110))
            books.anucty.append({.aucet = 31110, .anazev = "Odběratelé - zahraniční"});
        // A currency invoice of February, due in March.
        currency = addInvoice(books, {.obdfa = Period(201202),
                                      .sbofa = 15,
                                      .casfa = 24800,
                                      .datfa = QDate(2012, 3, 15),
                                      .ad1fa = "Alfa",
                                      .cizmfa = true,
                                      .menafa = "EUR",
                                      .casmfa = 1000,
                                      .kursfa = 24.8_d});
        // One of April's books, later than the open period, with nothing open.
        later = addInvoice(
            books, {.obdfa = Period(201204), .sbofa = 16, .casfa = 100, .datfa = QDate(2012, 3, 31), .ad1fa = "Beta"});
        // Leaves 24800 - 12400 = 12400 crowns and 1000 - 500 = 500 EUR open.
        paid(currency, 12400, 500);
        paid(later, 100, 100);
        // Two invoices that the list must leave out: one due a day after the chosen range, one due
        // within it but marked as settled.
        addInvoice(books, {.sbofa = 17, .casfa = 300, .datfa = QDate(2012, 4, 1), .ad1fa = "Due later"});
        addInvoice(books, {.sbofa = 18, .casfa = 300, .zbyfa = 0, .zrufa = true, .datfa = QDate(2012, 3, 10)});
        supplier = addInvoice(
            books,
            {.sbofa = 19, .smefa = "D", .casfa = 700, .datfa = QDate(2012, 3, 1), .ad1fa = "Gama", .anufa = 31100});
    }

    /// Logs a write-off that has left the remainder as it is.
    void paid(const Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount)
    {
        Plafa row{.zobd = Period(201203), .zplatba = "U", .zcasfa = amount, .zcasfam = currencyAmount};
        posting::describe(row, invoice);
        books.plafa.append(row);
        // The remainder is taken from the full amount, not from the stored remainder, so a second
        // call for the same invoice would replace the first write-off instead of adding to it. The
        // settled mark is not touched, which leaves "Beta" with a zero remainder and no mark.
        books.faktury.edit(invoice, [&](Faktury& now) {
            now.zbyfa = invoice.casfa - amount;
            now.zbyfam = invoice.cizmfa ? invoice.casmfa - currencyAmount : now.zbyfa;
        });
    }

    // Fills the form but does not confirm it, so a test can still replace the new account before
    // it clicks on.
    User& open()
    {
        user.run(addCommands, "uctfass").fill("Zadejte číslo analytického účtu:", "31100");
        user.fill("Datum", "01.03.2012").enter("31.03.2012");
        return user.fill("Číslo nového analytického účtu:", "31110");
    }

    Faktury currency, later, supplier;
};

TEST_F(Reposting, MovesEachChosenRemainderToTheNewAccount)
{
    open().click("zaúčtovat");
    const GridUser grid(user);
    // Both ends of the date range count: 19 is due on 1 March and 16 on 31 March. Number 16 is
    // listed despite its zero remainder, since it has no settled mark.
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("15", "16", "19"));
    user.shot("list");
    grid.click(0);
    user.click("účtovat");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("16", "19"));
    // Two invoices are left for these three clicks, yet the journal below holds just two lines for
    // each of the three invoices. February's invoice is posted in March, April's in April.
    user.click("účtovat").click("účtovat").click("účtovat").click("konec").finish();

    // The currency remainder stays; a customer's remainder leaves by DAL, a supplier's by MD, each in its period.
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 31100 DAL 12400,00", "2012/03 31110 MD 12400,00", "2012/04 31100", "2012/04 31110",
                            "2012/03 31100 MD 700,00", "2012/03 31110 DAL 700,00"));
    const Faktury moved = books.faktury.read(currency.recno);
    EXPECT_EQ(moved.anufa, 31110);
    EXPECT_EQ(moved.zbyfa, 12400);
    EXPECT_EQ(moved.zbyfam, 500);
    EXPECT_EQ(books.faktury.read(supplier.recno).anufa, 31110);
    // Numbers 17 and 18, which were not on the list, keep the old account.
    EXPECT_EQ(books.faktury.where(Faktury::Anufa == 31100).count(), 2);
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Reposting, RefusesAnUnknownAccountAndALockedInvoice)
{
    open().fill("Číslo nového analytického účtu:", "39999").click("zaúčtovat").ok("Chybné číslo účtu: 39999.");
    EXPECT_EQ(user.title(), "Přeúčtování pohledávek a závazků");
    user.fill("Číslo nového analytického účtu:", "31110").click("zaúčtovat");
    {
        // The lock lasts until the closing brace, so it is held while the form tries to post.
        Workstation second(*this);
        const Lock held = second.books.faktury.lockRecord(currency.recno);
        user.click("účtovat").ok("Nemohl jsem uzamknout záznam");
    }
    EXPECT_TRUE(journalOf(books).isEmpty());
    EXPECT_EQ(books.faktury.read(currency.recno).anufa, 31100);
    user.click("konec").finish();

    // Sets the mark alone and leaves the remainders open, so it is the mark that empties the list.
    books.faktury.all().edit([](Faktury& invoice) { invoice.zrufa = true; });
    user.run(addCommands, "uctfass").ok("Nejsou žádné faktury k zaúčtování !").finish();
}

TEST_F(Reposting, PostsNothingForAnInvoiceThatAnotherStationSettledOrMovedMeanwhile)
{
    const auto refused = [&] {
        return refusalOf([&] { repostInvoice(books, currency, 31110, posting::zamkni_hkf(books, "F")); });
    };
    const QString changed = "Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.";
    books.faktury.edit(currency, [](Faktury& row) { row.anufa = 31110; });
    EXPECT_EQ(refused(), changed);
    // The account is put back first, so that it can't be the reason for the second refusal.
    books.faktury.edit(currency, [](Faktury& row) {
        row.anufa = 31100;
        row.zrufa = true;
    });
    EXPECT_EQ(refused(), changed);
    EXPECT_TRUE(journalOf(books).isEmpty());
}

// The new account is looked up in the chart where no other station can take it out before the lines are written.
TEST_F(Reposting, PostsNothingToANewAccountTakenOutOfTheChartWhileTheRepostingWaited)
{
    // Taken before the other station starts, and handed to the reposting, which therefore waits
    // with the posting locks already held.
    const posting::PostingLocks locks = posting::zamkni_hkf(books, "F");
    QString refusal;
    whileAnotherStationChanges(
        *this, [](Books& other) { other.anucty.where(Anucty::Aucet == 31110).remove(); },
        [&] { refusal = refusalOf([&] { repostInvoice(books, currency, 31110, locks); }); });
    EXPECT_EQ(refusal, "Chybné číslo účtu: 31110.");
    EXPECT_TRUE(journalOf(books).isEmpty());
    EXPECT_EQ(books.faktury.read(currency.recno).anufa, 31100);
}

} // namespace

} // namespace obrix::saldo

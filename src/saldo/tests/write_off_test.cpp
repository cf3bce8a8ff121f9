/*
 * Drives the write-off of open invoices, both through the command "uctfas" and by direct calls of
 * writeOff and retireAdvance, and then reads the books back. The fixture gives every test that
 * uses it the same three invoices: a partly paid receivable in EUR, a domestic payable and an
 * advance. The tests at the form pick a row, confirm the amount and the pre-posting, and compare
 * the journal, the pairing log and the invoice's remainder, which have to tell the same story. The
 * direct calls pass in rows or lines prepared earlier, so that a change made by another station
 * falls in between. The last test needs no books and prints log rows built in memory.
 */
#include "framework/report/report.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "posting/rules/posting_locks.h"
#include "saldo/commands.h"
#include "saldo/rules/write_off.h"
#include "saldo/tests/meanwhile.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

/// A currency invoice of February that a receipt of 400.00 EUR at 25.200 left with 14,880.00 and 600.00 EUR.
struct WriteOff : FormTest {
    // The three invoices are added in the order 15, 7, 8, which is also the order the list shows
    // before any sorting; the tests that click row 0 rely on it to get the currency invoice.
    WriteOff()
    {
        useUsualSetting(books);
        // The counter account that the form proposes. A test that does not fill in "Protiúčet:"
        // finds 54600 in its journal.
        configure([](Dod& company) { company.uct_fas = 54600; });
        currency = addInvoice(books, {.obdfa = Period(201202),
                                      .sbofa = 15,
                                      .cisfa = 2012015,
                                      .casfa = 24800,
                                      .datfa = QDate(2012, 3, 15),
                                      .ad1fa = "Alfa",
                                      .cizmfa = true,
                                      .menafa = "EUR",
                                      .casmfa = 1000,
                                      .kursfa = 24.8_d});
        // The crowns of the receipt are counted at the invoice's own rate: 400 x 24.8 = 9,920. The
        // remainder then keeps that rate too: 24,800 - 9,920 = 14,880 for 600 EUR. This row is
        // also why the log holds one row before any write-off.
        Plafa paid{.zobd = Period(201203), .zplatba = "U", .zcasfa = 9920, .zcasfam = 400};
        paid.zidfa = currency.id;
        paid.zsmefa = "O";
        paid.zobdfa = currency.obdfa;
        paid.zdrufa = currency.drufa;
        paid.zsbofa = currency.sbofa;
        books.plafa.append(paid);
        // The row that edit returns replaces the member, so that tests passing the invoice on
        // start from its state after the receipt.
        currency = books.faktury.edit(currency, [](Faktury& row) {
            row.zbyfa = 14880;
            row.zbyfam = 600;
        });
        domestic = addInvoice(books, {.sbofa = 7, .smefa = "D", .casfa = 1000, .ad1fa = "Beta", .zakfa = "K1"});
        advance = addInvoice(books, {.sbofa = 8, .casfa = 500, .zalohova = true, .ad1fa = "Gama"});
    }

    // Reads the row again by its record number. The members keep the values of the set-up, so what
    // a command has changed is seen only through here.
    Faktury now(const Faktury& invoice) { return books.faktury.read(invoice.recno); }

    Faktury currency, domestic, advance;
};

TEST_F(WriteOff, WritesOffAPartOfACurrencyInvoiceByTheShareOfItsCurrency)
{
    // The form stays open after this call, and the test goes on with it step by step until "konec"
    // and finish end the command.
    user.run(addCommands, "uctfas").shot("list");
    const GridUser grid(user);
    EXPECT_EQ(grid.cell(0, "K úhradě"), "600,00");
    EXPECT_EQ(grid.cell(0, "Původně"), "1 000,00");
    grid.click(0);
    user.click("částečně").fill("Odúčtovat", "100");
    // The crowns follow the share of the currency remainder: 14,880 x 100 / 600 = 2,480.
    EXPECT_EQ(user.value("Zadejte částku, která se má odúčtovat"), "2 480,00");
    // The first "uložit" confirms the amounts and leads to the editor of the pre-posting; nothing
    // is in the books until the second one confirms its lines.
    user.click("uložit").shot("editor").click("uložit");
    EXPECT_EQ(grid.cell(0, "K úhradě"), "500,00");
    user.click("konec").finish();

    // A receivable is lowered on the credit side (DAL) of its account, and the counter account
    // takes the same amount on the debit side (MD).
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL 2480,00", "2012/03 54600 MD 2480,00"));
    const Plafa logged = books.plafa.rows().back();
    EXPECT_EQ(logged.zplatba, "U");
    EXPECT_EQ(logged.zobd, Period(201203));
    EXPECT_EQ(logged.zcasfa, 2480);
    EXPECT_EQ(logged.zcasfam, 100);
    // What is left keeps the rate: 14,880 - 2,480 = 12,400 crowns for 500 EUR. With a remainder in
    // both, the invoice must not be marked as settled.
    EXPECT_EQ(now(currency).zbyfa, 12400);
    EXPECT_EQ(now(currency).zbyfam, 500);
    EXPECT_FALSE(now(currency).zrufa);
    EXPECT_EQ(now(currency).zpufa, "U");
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(WriteOff, WritesOffTheWholeOfTheCurrencyWithThePartOfTheCrownsTypedAfterIt)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    grid.click(0);
    // Leaving the whole crown remainder proposes the whole currency one, which a part typed after it does not change:
    // the crowns left stay open for a later write-off or revaluation.
    user.click("částečně").press(Qt::Key_Return).click("Zadejte částku, která se má odúčtovat").type("2000");
    // Again one "uložit" for the amounts and one for the lines.
    user.click("uložit").click("uložit");
    user.click("konec").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL 2000,00", "2012/03 54600 MD 2000,00"));
    EXPECT_EQ(std::tuple(books.plafa.rows().back().zcasfa, books.plafa.rows().back().zcasfam),
              std::tuple(2000_d, 600_d));
    // 14,880 - 2,000 = 12,880 crowns stay open with no currency behind them. The invoice counts as
    // settled only when its crowns are gone too, hence the false.
    EXPECT_EQ(std::tuple(now(currency).zbyfa, now(currency).zbyfam, now(currency).zrufa),
              std::tuple(12880_d, Decimal(), false));
}

TEST_F(WriteOff, WritesOffTheWholeRestAndKeepsTheCounterAccount)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    // Picked by its number and not by its position, since rows move up as settled invoices leave
    // the list.
    grid.select("Sb.č.", "7");
    user.fill("Protiúčet:", "54800").click("účtovat").click("uložit");
    // Settled invoices leave the list, to the one that followed; the other ones stay.
    EXPECT_EQ(grid.count(), 2);
    EXPECT_EQ(grid.current("Sb.č."), "8");
    // The currency invoice is written off without filling in the counter account again: the 54800
    // typed for the invoice before has to be kept.
    grid.click(0);
    user.click("účtovat").click("uložit");
    EXPECT_EQ(grid.count(), 1);
    user.click("konec").finish();

    // The sides turn with the kind of invoice. The payable is lowered on MD of 32100 with the
    // counter account on DAL, the receivable the other way round.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 32100 MD 1000,00", "2012/03 54800 DAL 1000,00",
                                              "2012/03 31100 DAL 14880,00", "2012/03 54800 MD 14880,00"));
    EXPECT_TRUE(now(domestic).zrufa);
    EXPECT_TRUE(now(currency).zrufa);
    EXPECT_EQ(now(currency).zbyfam, 0);
    EXPECT_EQ(books.plafa.rows().back().zcasfam, 600);
    // The account typed in the form replaces the 54600 of the set-up in the company's settings.
    EXPECT_EQ(books.dod.row().uct_fas, 54800);
    EXPECT_EQ(faultsOf(books), noFaults);
}

// Rows deleted one by one leave a pre-posting of nothing, as its button that deletes it whole does: an invoice lowered
// without its lines would no longer agree with its account.
TEST_F(WriteOff, AnEmptiedPrePostingWritesNothingOff)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    grid.select("Sb.č.", "7");
    // The pre-posting of a write-off has two lines, the invoice's account and the counter account,
    // so two deletions empty it.
    user.click("účtovat").click("Vymazat aktuální řádek").press(Qt::Key_Up).click("Vymazat aktuální řádek");
    user.click("uložit").ok("Předkontace neobsahuje žádnou částku. Faktura nebyla odúčtována.");
    EXPECT_EQ(grid.count(), 3);
    EXPECT_EQ(grid.current("Sb.č."), "7");
    user.click("konec").finish();

    EXPECT_FALSE(now(domestic).zrufa);
    EXPECT_EQ(now(domestic).zbyfa, 1000);
    // The one row is the receipt of the set-up.
    EXPECT_EQ(books.plafa.count(), 1) << "no row of a write-off";
    EXPECT_TRUE(journalOf(books).isEmpty());
}

// The rows may be edited, but an invoice lowered by more or less than its account would no longer agree with it.
TEST_F(WriteOff, RefusesLinesThatLowerTheInvoicesAccountByAnotherAmount)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    grid.select("Sb.č.", "7");
    user.click("účtovat");
    const GridUser lines(user);
    // Both lines get the same 900, so the pre-posting still balances. It is refused only because
    // the invoice would go down by 1,000 and its account by 900.
    lines.fill(0, "Má dáti", "900");
    lines.fill(1, "Dal", "900");
    user.click("uložit").ok("Předkontace snižuje účet faktury 32100 o 900,00, faktura se odúčtovává o 1 000,00.");
    user.click("konec").finish();
    EXPECT_EQ(std::tuple(now(domestic).zbyfa, now(domestic).zrufa), std::tuple(1000_d, false));
    EXPECT_EQ(books.plafa.count(), 1) << "no row of a write-off";
    EXPECT_TRUE(journalOf(books).isEmpty());

    // Nor are the lines made for the account or the centre that another station has since moved the remainder from.
    const std::function<void(Faktury&)> moves[] = {[](Faktury& row) { row.anufa = 32110; },
                                                   [](Faktury& row) { row.strfa = 4; }};
    for (const auto& move : moves) {
        // The row as this station has it on the screen. The lines below are made from it too, so
        // they carry the old account and centre.
        const Faktury read = now(domestic);
        const Faktury moved = books.faktury.edit(read, move);
        EXPECT_EQ(refusalOf([&] {
                      writeOff(books, read, 1000, 1000, writeOffLines(books, read, 1000, 54600),
                               posting::zamkni_hkf(books, "F"));
                  }),
                  "Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
        EXPECT_TRUE(journalOf(books).isEmpty());
        // Puts the former values back, so that the second move is tried alone and not on top of
        // the first.
        books.faktury.update(moved, read);
    }
}

// The lines are checked where no other station can take their centre off its list before they are written.
TEST_F(WriteOff, WritesNothingOnACounterCentreRemovedWhileTheWriteOffWaited)
{
    configure([](Dod& company) { company.dstr = true; });
    // Only accounts of the group 546 ask for a centre, which makes the counter line the one that
    // needs it and leaves the invoice's account without.
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.sucet == 546; });
    books.str.append({.scis = 100});
    const Faktury read = now(domestic);
    posting::PrePosting lines = writeOffLines(books, read, 1000, 54600);
    lines[1].str = 100;
    const posting::PostingLocks locks = posting::zamkni_hkf(books, "F");
    QString refusal;
    whileAnotherStationChanges(
        *this, [](Books& other) { other.str.where(Str::Scis == 100).remove(); },
        [&] { refusal = refusalOf([&] { writeOff(books, read, 1000, 1000, lines, locks); }); });
    EXPECT_EQ(refusal, "Neexistující středisko 100 .");
    EXPECT_TRUE(journalOf(books).isEmpty());
    EXPECT_EQ(std::tuple(now(domestic).zbyfa, now(domestic).zrufa), std::tuple(1000_d, false));
}

// Covers both ways out of the list, writeOff for an invoice and retireAdvance for an advance.
TEST_F(WriteOff, LeavesAnInvoiceThatAnotherStationSettledMeanwhile)
{
    // Its row may still be on the screen, while the invoice read again has nothing left to write off.
    for (const Faktury& invoice : {domestic, advance}) {
        // The settled row itself is passed on below, not the older one. It agrees with the table,
        // so the refusal has to come from its having nothing left and not from a difference
        // between the two.
        const Faktury settled = books.faktury.edit(invoice, [](Faktury& row) {
            row.zbyfa = row.zbyfam = Decimal();
            row.zrufa = true;
            row.zpufa = "B";
        });
        // Gives an empty text when nothing is refused, so a write-off that goes through fails the
        // comparison instead of passing unnoticed.
        const auto refused = [&](const std::function<void()>& writing) {
            try {
                writing();
            } catch (const Refusal& refusal) {
                return refusal.text();
            }
            return QString();
        };
        EXPECT_EQ(refused([&] {
                      if (settled.zalohova)
                          retireAdvance(books, settled, posting::zamkni_hkf(books, "F"));
                      else
                          writeOff(books, settled, Decimal(), Decimal(),
                                   writeOffLines(books, settled, Decimal(), 54800), posting::zamkni_hkf(books, "F"));
                  }),
                  "Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
        // A write-off would have left "U" here, as the first test shows.
        EXPECT_EQ(now(invoice).zpufa, "B") << "the settlement stays as the other station left it";
    }
    EXPECT_EQ(books.plafa.count(), 1) << "no row of a write-off";
    EXPECT_TRUE(journalOf(books).isEmpty());
}

// An advance leaves the list whole or not at all, after a question and without the editor of the
// pre-posting.
TEST_F(WriteOff, TakesAnAdvanceOutWithALogRowAndNoLines)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    grid.select("Sb.č.", "8");
    user.click("částečně").ok("Zálohovou fakturu nelze částěčně odúčtovávat !");
    // The answer No must leave the advance open; the same click is then repeated with Yes.
    user.click("účtovat").no("Vyřadit z neuhrazených zálohovou fakturu ?");
    EXPECT_FALSE(now(advance).zrufa);
    user.click("účtovat").yes("Vyřadit z neuhrazených zálohovou fakturu ?");
    user.click("konec").finish();
    EXPECT_TRUE(now(advance).zrufa);
    EXPECT_EQ(now(advance).zbyfa, 0);
    EXPECT_TRUE(journalOf(books).isEmpty());
    // The log still gets a row with the full 500, which accounts for the remainder falling to zero
    // although the journal stays empty.
    const Plafa logged = books.plafa.rows().back();
    EXPECT_EQ(logged.zidfa, advance.id);
    EXPECT_EQ(logged.zcasfa, 500);
    EXPECT_EQ(logged.zobd, Period(201203));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(WriteOff, SortsOnlyByItsSixHeads)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    // Heads that must not sort. By "K úhradě", for one, the remainders 500, 600 and 1,000 would
    // give 8, 15, 7 instead of the order unchanged.
    for (const char* head : {"Dat.př.", "K úhradě", "Původně", "Měna", "Popis", "Zakázka", "Var.s.2", "Konto"}) {
        grid.clickHead(head);
        EXPECT_THAT(grid.column("Sb.č."), ElementsAre("15", "7", "8")) << head;
    }
    // The first click sorts upwards to Alfa, Beta, Gama, which is 15, 7, 8 and thus the order
    // already there. Only the second click, downwards, shows that the head sorts.
    grid.clickHead("Název partnera");
    grid.clickHead("Název partnera");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("8", "7", "15"));
    user.click("konec").finish();
}

TEST_F(WriteOff, KeepsEachUsersColumns)
{
    // The company's choice about the widths of the document browsers leaves this list alone.
    configure([](Dod& company) { company.grid_sl = false; });
    // Made before the command starts and used for all three openings of the list.
    const GridUser grid(user);
    user.run(addCommands, "uctfas");
    grid.control().view().setColumnWidth(4, 222);
    // The chooser stands on its first line, the period.
    grid.rightClickHead("Popis").press(Qt::Key_Space).click("Potvrzení výběru sloupců pro zobrazení v mřížce");
    user.click("konec").finish();

    // A second opening by the same user has to bring back both the hidden column and the width.
    user.run(addCommands, "uctfas");
    EXPECT_EQ(grid.heads().size(), 13);
    EXPECT_FALSE(grid.heads().contains("Období"));
    EXPECT_EQ(grid.control().view().columnWidth(4), 222);
    user.click("konec").finish();

    // Another user on the same station sees the period again: the choice belongs to the user's
    // number.
    station.uz_cislo = 2;
    user.run(addCommands, "uctfas");
    EXPECT_TRUE(grid.heads().contains("Období"));
    user.click("konec").finish();
}

TEST_F(WriteOff, FiltersByNameJobAndSideAndRefusesALockedInvoice)
{
    user.run(addCommands, "uctfas");
    const GridUser grid(user);
    // "lf" stands inside "Alfa", so the name is searched anywhere and not just from its start.
    user.tick("Název:").fill("Hledaný název", "lf");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("15"));
    // The small "k1" finds the job "K1". Ticking this filter also turns the one by name off, which
    // the "NE" below shows; were both in force, no invoice would match.
    user.tick("Zakázka:").fill("Hledaná zakázka", "k1");
    EXPECT_EQ(user.value("Název:"), "NE");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("7"));
    // With the job filter off, side "O" leaves the receivables, the advance among them, and drops
    // the payable 7.
    user.tick("Zakázka:", false).choose("Filtr", "O");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("15", "8"));
    {
        Workstation second(*this);
        // The lock lasts to the end of the block. Row 0 is the currency invoice under this filter,
        // so the click meets the very record that the second station holds.
        const Lock held = second.books.faktury.lockRecord(currency.recno);
        grid.click(0);
        user.click("účtovat").ok("Nemohl jsem uzamknout záznam");
    }
    EXPECT_TRUE(journalOf(books).isEmpty());
    user.click("konec").finish();
}

// Money comes in for receivables and goes out for payables: the log's print totals each side alone.
TEST(PairingLogPrint, TotalsEachSideOnItsOwn)
{
    // The second row has 250 in one amount and 200 in the other, so the two columns of the totals
    // differ: 1,000 + 250 = 1,250 and 1,000 + 200 = 1,200.
    const std::vector<Plafa> rows{
        {.zplatba = "B", .zcaspl = 1000, .zsmefa = "O", .zcasfa = 1000},
        {.zplatba = "P", .zcaspl = 250, .zsmefa = "O", .zcasfa = 200},
        {.zplatba = "B", .zcaspl = 700, .zsmefa = "D", .zcasfa = 700},
    };
    const QString text = report::Report(report::Document{.layout = "r0sparw", .rows = Dataset::of(rows)}).text();
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Celkem pohledávky | 1 250,00 | 1 200,00"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Celkem závazky | 700,00 | 700,00"));
    EXPECT_THAT(text.toStdString(), testing::Not(testing::HasSubstr("bez faktury")));
    // 1,250 + 700 = 1,950 would be a total across both sides, which the print must not show.
    EXPECT_THAT(text.toStdString(), testing::Not(testing::HasSubstr("1 950,00")));
}

} // namespace

} // namespace obrix::saldo

/*
 * Drives the return of settled or partly paid invoices to the open ones, both through the
 * register's dialog and by calling returnToSaldo and reopenAdvance directly. A test puts an
 * invoice into `books`, pays or settles it, gives an amount back, then rereads the stored row and
 * compares the "UC" journal lines and the newest log row with it. Ordinary invoices need a counter
 * account and get journal lines, while advances are just reopened, by what was written off and not
 * by what was paid. Refusals are followed by a look at the stored data, which has to be unchanged.
 */
#include "invoices/rules/saldo_return.h"
#include "invoices/tests/register_fixture.h"

namespace obrix::invoices {
namespace {

using namespace test;
using testing::ElementsAre;

struct SaldoReturns : RegisterTest {
    Plafa lastLogRow() { return books.plafa.all().last().value(); }
    // Filtering on "UC" leaves out lines of other types, such as the "BP" bank line that
    // advancePaidInDecember adds, so an empty list means that no return was posted.
    QStringList saldoLines() { return journalOf(books, Hlaknif::Dtyp == "UC"); }

    /// A January advance of 500 whose other 300 were written off here after a December bank item had paid 200 of it:
    /// the payment's journal line lies here, its pairing in `log`.
    Faktury advancePaidInDecember(Table<Plafa>& log)
    {
        // The figures have to add up for the callers: 500 invoiced, 200 paid in December and 300
        // written off here, so giving back the write-off must leave 300 open.
        Faktury advance = addInvoice(books, {.obdfa = Period(201201), .cisfa = 3, .casfa = 500, .zalohova = true});
        Plafa paid{
            .zobd = Period(201201), .zidpl = "B_DECEMBER1", .zplatba = "B", .zobdpl = Period(201112), .zcasfa = 200};
        posting::describe(paid, advance);
        // The caller picks the log: last year's books or the current ones. The journal line below
        // goes to the current books in either case, with the same document period, 2011/12, and id
        // as this row.
        log.append(paid);
        books.hlaknif.append({.obdobi = Period(201201),
                              .dal = Decimal(200),
                              .dtyp = "BP",
                              .ddruh = "KB",
                              .dobdobi = Period(201112),
                              .dintcis = 1,
                              .did = "B_DECEMBER1",
                              .styp = "FO"});
        // Both remainders are brought to 500 - 200 = 300 by hand before the write-off, which then
        // takes exactly what is left and settles the advance.
        advance = books.faktury.edit(advance, [](Faktury& row) { row.zbyfa = row.zbyfam = 300; });
        posting::settleInvoice(books, advance, {.amount = 300}, Period(201203), posting::zamkni_hkf(books, "F"));
        // Reread, because the write-off changes the stored row after `advance` was last assigned;
        // callers assert zrufa on the result.
        return stored(advance);
    }
};

TEST_F(SaldoReturns, ReopensAPaidInvoiceAgainstTheCounterAccount)
{
    const Faktury invoice = pay(addInvoice(books, {.cisfa = 7, .casfa = 1000}), 1000);
    ASSERT_TRUE(invoice.zrufa);

    open("O").click("do salda");
    EXPECT_EQ(user.value("Vrátit částku do salda"), "1 000,00");
    EXPECT_EQ(user.value("Zbývá k úhradě"), "0,00");
    // The first OK goes out with the account still at 00000. The refusal leaves the dialog open,
    // so the fields can be filled in and OK clicked again.
    user.click("OK").ok("Chybné číslo účtu: 00000.");
    user.fill("Proti účtu /střed. /zak", "54800").fill("Vrátit částku do salda", "600");
    EXPECT_EQ(user.value("Nově zbývá k úhradě"), "600,00");
    user.shot("saldoo").click("OK").ok("Faktura nebo její část byla vrácena do salda");
    leave();

    EXPECT_FALSE(stored(invoice).zrufa);
    EXPECT_EQ(stored(invoice).zbyfa, 600);
    EXPECT_EQ(stored(invoice).zbyfam, 600);
    // The return is booked as a negative amount on both sides instead of swapping them. The log
    // row has the same sign: payments of 1000 - 600 = 400 leave 600 of the 1000 open.
    EXPECT_THAT(saldoLines(), ElementsAre("2012/03 31100 DAL -600,00", "2012/03 54800 MD -600,00"));
    const Plafa row = lastLogRow();
    EXPECT_EQ(std::tie(row.zplatba, row.zidfa, row.zobd, row.zcasfa),
              std::tuple("U", invoice.id, Period(201203), -600));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(SaldoReturns, APartlyPaidSupplierInvoiceIsPostedInTheOpenPeriodOfItsType)
{
    // The company flag and the period on type "DF" work together here: the return is posted in
    // 2012/04, where the other tests of this fixture get 2012/03.
    books.dod.edit([](Dod& company) { company.dobdjd = true; });
    books.drufakt.where(Drufakt::Drufa == "DF").edit([](Drufakt& type) { type.obdjf = Period(201204); });
    const Faktury invoice = pay(addInvoice(books, {.smefa = "D", .cisfa = 8, .casfa = 1200}), 500);

    open("D").click("do salda");
    // The proposal is what has been paid, 500 of 1200. Giving back 200 raises the remainder from
    // 700 to 900.
    EXPECT_EQ(user.value("Vrátit částku do salda"), "500,00");
    user.fill("Vrátit částku do salda", "200").fill("Proti účtu /střed. /zak", "54800").click("OK").ok("vrácena");
    leave();

    EXPECT_EQ(stored(invoice).zbyfa, 900);
    // For a supplier the sides are mirrored: 32100 stands on MD and the counter account on DAL,
    // again with minus signs.
    EXPECT_THAT(saldoLines(), ElementsAre("2012/04 32100 MD -200,00", "2012/04 54800 DAL -200,00"));
    EXPECT_EQ(lastLogRow().zobd, Period(201204));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(SaldoReturns, TheStoreRefusesACounterAccountThatIsNotInTheChart)
{
    const Faktury invoice = pay(addInvoice(books, {.cisfa = 7, .casfa = 1000}), 1000);
    // Counted after the payment, so that a difference at the end can come only from the refused
    // returns.
    const qint64 logged = books.plafa.count();
    SaldoReturn back = SaldoReturn::proposedFor(invoice);
    // No account at all and a number outside the chart. The rest of the proposal stays as
    // proposed, so the account is the one thing left to refuse.
    for (const int account : {0, 99999}) {
        back.counter.account = account;
        EXPECT_TRUE(refusalOf([&] {
                        returnToSaldo(books, invoice, back, posting::zamkni_hkf(books, "F"));
                    }).startsWith("Chybné číslo účtu: "))
            << account;
    }
    EXPECT_TRUE(stored(invoice).zrufa);
    EXPECT_TRUE(saldoLines().isEmpty());
    EXPECT_EQ(books.plafa.count(), logged);
}

TEST_F(SaldoReturns, TheStoreRefusesAnInvoiceWhosePaymentWasUndoneMeanwhile)
{
    const Faktury invoice = pay(addInvoice(books, {.cisfa = 7, .casfa = 1000}), 1000);
    // The proposal is drawn up while the invoice is still settled; what follows makes it stale.
    SaldoReturn back = SaldoReturn::proposedFor(invoice);
    back.counter.account = 54800;
    // Another station takes the payment back while the dialog proposes to give back what it paid.
    books.faktury.edit(invoice, [](Faktury& row) { row.zbyfa = row.zbyfam = 1000, row.zrufa = false; });

    EXPECT_EQ(refusalOf([&] { returnToSaldo(books, invoice, back, posting::zamkni_hkf(books, "F")); }),
              "Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
    EXPECT_EQ(stored(invoice).zbyfa, 1000);
    EXPECT_TRUE(saldoLines().isEmpty());
}

TEST_F(SaldoReturns, AReturnThatLeavesNothingOpenStillOpensTheInvoice)
{
    // A partly paid invoice given back minus what is open, and a settled one given back nothing.
    const Faktury partly = pay(addInvoice(books, {.cisfa = 7, .casfa = 1000}), 600);
    const Faktury settled = pay(addInvoice(books, {.cisfa = 8, .casfa = 500}), 500);
    // The remainders come to 400 + (-400) = 0 and 0 + 0 = 0.
    for (const auto& [invoice, amount] : {std::pair(partly, Decimal(-400)), std::pair(settled, Decimal())}) {
        SaldoReturn back = SaldoReturn::proposedFor(invoice);
        back.amount = amount;
        // Assigning `amount` does not touch the amount in currency, so follow() has to run after
        // it and before the return is stored; both remainders are expected to be 0.
        back.follow();
        back.counter.account = 54800;
        returnToSaldo(books, invoice, back, posting::zamkni_hkf(books, "F"));
        const Faktury now = stored(invoice);
        // A remainder of 0 does not mean settled: zrufa is a state of its own and has to be
        // cleared even here.
        EXPECT_EQ(std::tuple(now.zrufa, now.zbyfa, now.zbyfam), std::tuple(false, 0, 0)) << invoice.cisfa;
        // In the second pass the row before holds 400, so expecting 0 proves that a return of
        // nothing is logged as well.
        EXPECT_EQ(lastLogRow().zcasfa, -amount);
    }
    // Both lines belong to the first invoice; the return of nothing leaves no journal line.
    EXPECT_THAT(saldoLines(), ElementsAre("2012/03 31100 DAL 400,00", "2012/03 54800 MD 400,00"));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(SaldoReturns, ASettledInvoiceIsGivenBackFromNothingWhateverItsRemainderHolds)
{
    Faktury invoice =
        addInvoice(books, {.cisfa = 9, .casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});
    invoice = books.faktury.edit(invoice, [](Faktury& row) {
        // Leaves 0.30 and 0.01 in the remainders of a settled row. They must be ignored: the
        // proposal is 2500 and 100, not 2499.70 and 99.99, and the reopened invoice has 1000 open,
        // not 1000.30.
        row.zbyfa = Decimal::fromScaled(30, 2), row.zbyfam = Decimal::fromScaled(1, 2), row.zrufa = true;
    });
    SaldoReturn back = SaldoReturn::proposedFor(invoice);
    EXPECT_EQ(std::tie(back.amount, back.currencyAmount), std::tuple(2500, 100));
    back.amount = 1000;
    back.currencyAmount = 40;
    back.counter.account = 54800;
    returnToSaldo(books, invoice, back, posting::zamkni_hkf(books, "F"));

    const Faktury reopened = stored(invoice);
    const Plafa row = lastLogRow();
    EXPECT_EQ(std::tuple(reopened.zrufa, reopened.zbyfa, reopened.zbyfam), std::tuple(false, 1000, 40));
    EXPECT_EQ(std::tie(row.zcasfa, row.zcasfam), std::tuple(-1000, -40));
    EXPECT_THAT(saldoLines(), ElementsAre("2012/03 31100 DAL -1000,00", "2012/03 54800 MD -1000,00"));
}

TEST_F(SaldoReturns, AForeignInvoiceTakesBothAmountsAsTyped)
{
    Faktury invoice =
        addInvoice(books, {.cisfa = 9, .casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});
    invoice = books.faktury.edit(invoice, [](Faktury& row) { row.zbyfa = row.zbyfam = 0, row.zrufa = true; });

    open("O").click("do salda");
    EXPECT_EQ(user.value("V měně"), "100,00");
    user.fill("Vrátit částku do salda", "1000").fill("V měně", "40").fill("Proti účtu /střed. /zak", "54800");
    user.click("OK").ok("vrácena");
    leave();

    const Faktury reopened = stored(invoice);
    const Plafa row = lastLogRow();
    EXPECT_EQ(std::tie(reopened.zbyfa, reopened.zbyfam), std::tuple(1000, 40));
    EXPECT_EQ(std::tie(row.zcasfa, row.zcasfam), std::tuple(-1000, -40));
}

TEST_F(SaldoReturns, RefusesAnUntouchedInvoiceAndWaitsForThePostingLocks)
{
    const Faktury untouched = addInvoice(books, {.cisfa = 1, .casfa = 300});
    // Nothing of the 300 has been paid, so there is nothing to give back and the message comes
    // instead of the dialog.
    open("O").click("do salda").ok("Faktura nebyla ze saldokonta odúčtovaná !");
    leave();

    const Faktury paid = pay(addInvoice(books, {.cisfa = 2, .casfa = 400}), 400);
    open("O");
    grid.click(1, "Var.symbol").click("do salda").fill("Proti účtu /střed. /zak", "54800");
    {
        // The block limits how long the other station holds the locks: they are released at its
        // end, before the dialog is cancelled.
        Workstation second(*this);
        const auto locks = posting::zamkni_hkf(second.books, "F");
        user.click("OK").ok("má zamčený");
    }
    // The dialog survives the lock message, so the user could try again; nothing has been stored
    // so far.
    EXPECT_EQ(user.title(), "Vrácení faktury do saldokonta");
    EXPECT_TRUE(stored(paid).zrufa);
    EXPECT_TRUE(saldoLines().isEmpty());
    user.click("zrušit");
    leave();
    EXPECT_TRUE(stored(paid).zrufa);
    EXPECT_EQ(stored(untouched).zbyfa, 300);
}

TEST_F(SaldoReturns, AnAdvanceInvoiceIsOnlyReopened)
{
    Faktury advance = addInvoice(books, {.cisfa = 3, .casfa = 500, .zalohova = true});
    advance = books.faktury.edit(advance, [](Faktury& row) { row.zbyfa = 0, row.zrufa = true; });

    open("O").click("do salda").no("Vrátit do neuhrazených zálohovou fakturu ?");
    EXPECT_TRUE(stored(advance).zrufa);
    user.click("do salda").yes("Vrátit do neuhrazených zálohovou fakturu ?");
    leave();

    EXPECT_FALSE(stored(advance).zrufa);
    // No payment is known for this advance, so the whole 500 comes back. Neither a journal line
    // nor a log row is written, unlike the return of a logged write-off further down, which logs
    // -300.
    EXPECT_EQ(stored(advance).zbyfa, 500);
    EXPECT_TRUE(books.hlaknif.rows().empty());
    EXPECT_TRUE(books.plafa.rows().empty());
}

TEST_F(SaldoReturns, AnAdvanceKeepsWhatLastYearsPaymentTookInJanuary)
{
    // The year transfer brought the December payment's line; its pairing stays in last year's folder.
    books.dod.edit([](Dod& company) { company.dcknihas = "2011"; });
    // The folder has the name given in dcknihas, which is how reopenAdvance gets to the log
    // holding the 200. Missing that payment would give back 500 instead of 300.
    Books lastYear(zq, addFolder("2011"));
    const Faktury advance = advancePaidInDecember(lastYear.plafa);
    ASSERT_TRUE(advance.zrufa);

    reopenAdvance(books, advance);
    EXPECT_EQ(std::tuple(stored(advance).zbyfa, stored(advance).zrufa), std::tuple(300, false));
}

TEST_F(SaldoReturns, AnAdvanceIsNotGivenBackByTheLogOfAnotherFirmsFolderNamedAsLastYears)
{
    books.dod.edit([](Dod& company) {
        company.dcknihas = "2011";
        company.dico = 12345678;
    });
    Books lastYear(zq, addFolder("2011"));
    // The folder is found by its name, but its dico differs from that of the current company, so
    // its log must not be used and the advance stays settled.
    lastYear.dod.edit([](Dod& year) {
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    const Faktury advance = advancePaidInDecember(lastYear.plafa);
    try {
        reopenAdvance(books, advance);
        ADD_FAILURE() << "given back";
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.text().toStdString(), testing::HasSubstr("obsahuje data jiné firmy (IČO 87654321)."));
    }
    EXPECT_TRUE(stored(advance).zrufa);
}

TEST_F(SaldoReturns, AnAdvanceKeepsOnceWhatLastYearsPaymentPairedHereTookWhenLastYearsPathLeadsHere)
{
    // The December bank item came over open and was paired here in January.
    books.dod.edit([](Dod& company) { company.dcknihas = "./CIS/"; });
    const Faktury advance = advancePaidInDecember(books.plafa);
    ASSERT_TRUE(advance.zrufa);

    reopenAdvance(books, advance);
    EXPECT_EQ(std::tuple(stored(advance).zbyfa, stored(advance).zrufa), std::tuple(300, false));
}

TEST_F(SaldoReturns, AnAdvanceGetsBackWhatWasWrittenOffButNotWhatWasPaid)
{
    // 200 came by the bank, the other 300 were written off.
    const Faktury advance = pay(addInvoice(books, {.cisfa = 3, .casfa = 500, .zalohova = true}), 200);
    posting::settleInvoice(books, advance, {.amount = 300}, Period(201203), posting::zamkni_hkf(books, "F"));
    const Faktury paid = pay(addInvoice(books, {.cisfa = 4, .casfa = 500, .zalohova = true}), 500);
    // `advance` was read before the write-off and still shows 300 open, so the flag is taken from
    // the store.
    ASSERT_TRUE(stored(advance).zrufa);

    open("O");
    grid.select("Var.symbol", "3");
    user.click("do salda").yes("Vrátit do neuhrazených zálohovou fakturu ?");
    EXPECT_FALSE(stored(advance).zrufa);
    EXPECT_EQ(stored(advance).zbyfa, 300);
    EXPECT_EQ(stored(advance).zbyfam, 300);
    const Plafa row = lastLogRow();
    // The return is logged as minus the 300 written off; the 200 from the bank stays paid.
    EXPECT_EQ(std::tie(row.zplatba, row.zidfa, row.zcasfa), std::tuple("U", advance.id, -300));
    // Once given back, nothing but the payment has left it; a paid advance has had nothing written off.
    user.click("do salda")
        .yes("Vrátit do neuhrazených zálohovou fakturu ?")
        .ok("Faktura nebyla ze saldokonta odúčtovaná !");
    grid.select("Var.symbol", "4");
    user.click("do salda")
        .yes("Vrátit do neuhrazených zálohovou fakturu ?")
        .ok("Faktura nebyla ze saldokonta odúčtovaná !");
    leave();

    EXPECT_EQ(stored(advance).zbyfa, 300);
    EXPECT_TRUE(stored(paid).zrufa);
    // Reopening an advance is logged but posts no "UC" line, even when a write-off is taken back.
    EXPECT_TRUE(saldoLines().isEmpty());
    EXPECT_EQ(faultsOf(books), noFaults);
}

} // namespace
} // namespace obrix::invoices

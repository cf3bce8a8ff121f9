/*
 * Exercises the automatic pairing of bank and cash payments with invoices and with posting rules.
 * Some tests drive the "autspar" command as a user would and compare the journal, the remainders
 * and the message at the end; others call findPaidInvoice(), posting::findRule() or
 * pairAllPayments() directly. The last two tests move the clocks of the stations to see how the
 * run keeps its locks and how it stops once it has lost them.
 */
#include "posting/forms/pairing.h"
#include "posting/rules/matching.h"
#include "saldo/commands.h"
#include "saldo/rules/automatic_pairing.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/user.h"

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

struct AutomaticPairing : FormTest {
    AutomaticPairing() { useUsualSetting(books); }
    // Stops before the closing message, which differs between a full run and one that left
    // documents out.
    User& run() { return user.run(addCommands, "autspar").yes("Přejete si automaticky zaúčtovat platby ?"); }
    void pairAll() { run().ok("Platby byly zaúčtovány").finish(); }
    // Both overloads read the record again, because the objects that the tests hold keep the
    // amounts from before the pairing.
    Decimal left(const Faktury& invoice) { return books.faktury.read(invoice.recno).zbyfa; }
    Decimal left(const Platby& item) { return books.platby.read(item.recno).zbypl; }
};

TEST_F(AutomaticPairing, PairsUndoesAndPairsAgain)
{
    // The account that carries a payment to an invoice of a later period: invoice 502 belongs to
    // 2012/04 and is paid in 2012/03, so 5000 goes to 39500 in March and from there to 31100 in
    // April.
    books.uctyb.all().edit([](Uctyb& account) { account.staucm = 39500; });
    books.predkb.append({.ucetpk = "1/0100", .aucetpk = 56810});
    const Faktury first = addInvoice(books, {.cisfa = 501, .casfa = 12100});
    addInvoice(books, {.obdfa = Period(201204), .cisfa = 502, .casfa = 5000});
    const Faktury received = addInvoice(books, {.smefa = "D", .cisfa = 777, .casfa = 2400});
    // Short by 0.50, which is within the tolerance and goes to 54800.
    const Platby receipt = addBankItem(books, 12099.50_d, {.cispl = 501});
    addBankItem(books, 5000, {.cispl = 502});
    // Differs from the 2400 of invoice 777 by 2, too much to be paired, so both sides must stay
    // whole below.
    const Platby payment = addBankItem(books, -2398, {.cispl = 777});
    addBankItem(books, -89, {.uctpl = "1/0100"});

    // Answering no must leave the books untouched; the counts and lines expected after pairAll()
    // would show a first posting as well.
    user.run(addCommands, "autspar").no("Přejete si").ok("Účtování nebylo provedeno !").finish();
    pairAll();
    EXPECT_EQ(books.plafa.count(), 3);
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 MD 12099,50", "2012/03 31100 DAL 12100,00", "2012/03 54800 MD 0,50",
                            "2012/03 22100 MD 5000,00", "2012/03 39500 DAL 5000,00", "2012/04 39500 MD 5000,00",
                            "2012/04 31100 DAL 5000,00", "2012/03 22100 DAL 89,00", "2012/03 56810 MD 89,00"));
    EXPECT_EQ(left(received), 2400);
    EXPECT_EQ(left(payment), -2398);

    // Closes March for the bank, so that undoing the pairing has to ask and then post into April.
    configure([](Dod& company) { company.dobdb = Period(201204); });
    user.start([&] { posting::rozparovat(books, first.id, receipt.id, "B"); });
    user.ok("v uzavřeném období").yes("Zrušit zaúčtování").finish();
    EXPECT_EQ(left(first), 12100);
    EXPECT_EQ(left(receipt), 12099.50_d);

    pairAll();
    // The undoing repeats the March lines with negative amounts on the same sides, and the second
    // pairing follows with positive ones, all in April. The filter by the receipt's id keeps out
    // the April lines of invoice 502.
    EXPECT_THAT(journalOf(books, Hlaknif::Did == receipt.id && Hlaknif::Obdobi == Period(201204)),
                ElementsAre("2012/04 22100 MD -12099,50", "2012/04 31100 DAL -12100,00", "2012/04 54800 MD -0,50",
                            "2012/04 22100 MD 12099,50", "2012/04 31100 DAL 12100,00", "2012/04 54800 MD 0,50"));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(AutomaticPairing, FindsTheFirstInvoiceWithinTheTolerance)
{
    addInvoice(books, {.sbofa = 1, .cisfa = 1, .casfa = 900});
    addInvoice(books, {.sbofa = 2, .cisfa = 1, .casfa = 1000});
    addInvoice(books, {.sbofa = 3, .cisfa = 1, .casfa = 1000});
    addInvoice(books, {.sbofa = 4, .smefa = "D", .cisfa = 1, .casfa = 500});
    addInvoice(books, {.sbofa = 5, .cisfa = 0, .casfa = -300});

    // Symbol, amount and the `sbofa` expected, where 0 means no invoice. 1001 passes over the 900
    // and takes the first of the two invoices of 1000, as a difference of exactly 1 is allowed;
    // 1001.01 is beyond it. The sign picks the side: -500 finds the received invoice and 500 does
    // not. -300 finds the issued invoice that is itself negative.
    const std::tuple<qint64, Decimal, int> cases[] = {{1, 1001, 2}, {1, 1001.01_d, 0}, {1, -500, 4},
                                                      {1, 500, 0},  {0, -300, 5},      {2, 900, 0}};
    for (const auto& [symbol, amount, number] : cases) {
        const auto payment = posting::Payment::of(Platby{.cispl = symbol, .caspl = amount, .zbypl = amount});
        EXPECT_EQ(findPaidInvoice(books, payment).value_or(Faktury{}).sbofa, number) << amount.toString().toStdString();
    }
}

TEST_F(AutomaticPairing, FindsTheFirstRuleThatFits)
{
    books.predkb.append({.kspk = 8, .aucetpk = 1});
    books.predkb.append({.vspk = 5, .aucetpk = 2});
    books.predkb.append({.ucetpk = " 19/0100", .aucetpk = 3, .caspl = -1500});
    books.predkb.append({.ucetpk = "19/0100", .kspk = 8, .sppk = 9, .aucetpk = 4});

    // A constant symbol alone makes no rule fit, and a rule without a bank account does not take
    // an item that has one. -1500 fits both the third and the fourth rule and gets the third,
    // whose leading blank does not matter; 1500 misses its amount and falls to the fourth, which
    // also wants the specific symbol 9. "19/01000" shows that account numbers are compared whole.
    const std::pair<Platby, int> cases[] = {{{.konpl = 8}, 0},
                                            {{.cispl = 5}, 2},
                                            {{.cispl = 5, .uctpl = "7/0300"}, 0},
                                            {{.caspl = -1500, .uctpl = "19/0100", .spepl = 9, .konpl = 8}, 3},
                                            {{.caspl = 1500, .uctpl = "19/0100", .spepl = 9, .konpl = 8}, 4},
                                            {{.caspl = 1500, .uctpl = "19/0100", .konpl = 8}, 0},
                                            {{.caspl = -1500, .uctpl = "19/01000"}, 0}};
    for (const auto& [item, account] : cases)
        EXPECT_EQ(posting::findRule(books, item).value_or(Predkb{}).aucetpk, account);
}

TEST_F(AutomaticPairing, PostsTaxRulesPairsCashAndMarksWhatIsPaidUp)
{
    // The 1300 paid splits into a base of 1000, a tax of 200 and 100 for `uct_zal`. That last part
    // is posted as a negative DAL, so both sides come to 1200.
    books.predkb.append({.vspk = 5,
                         .aucetpk = 51800,
                         .caspl = -1300,
                         .cfmpl = 7,
                         .typpl = "D",
                         .dddpl = "A1",
                         .caspl2 = 1000,
                         .danpl2 = 200,
                         .zalpl = 100,
                         .uct_zal = 31400});
    const Platby taxed = addBankItem(books, -1300, {.cispl = 5});
    // An item of 0 has nothing to post, yet must end up marked as paid up.
    const Platby empty = addBankItem(books, 0);
    addInvoice(books, {.cisfa = 6, .casfa = 1000});
    // Overpaid by 0.40, which appears as a negative MD on 54800 rather than as a DAL.
    addCashDocument(books, 1000.40_d, {.cispo = 6});
    // Has an amount in EUR but is given none in CZK; it must be settled without adding a line to
    // the journal.
    addInvoice(books, {.cisfa = 8, .cizmfa = true, .menafa = "EUR", .casmfa = 1});

    pairAll();
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 DAL 1300,00", "2012/03 34320 MD 200,00", "2012/03 31400 DAL -100,00",
                            "2012/03 51800 MD 1000,00", "2012/03 21100 MD 1000,40", "2012/03 31100 DAL 1000,00",
                            "2012/03 54800 MD -0,40"));
    EXPECT_EQ(books.platby.read(taxed.recno).typpl, "D");
    EXPECT_EQ(books.platby.read(taxed.recno).cfmpl, 7);
    EXPECT_TRUE(books.platby.read(empty.recno).zrupl);
    EXPECT_FALSE(books.faktury.where(!Faktury::Zrufa).exists());
}

TEST_F(AutomaticPairing, AnInvoiceOfAnotherPeriodAlsoBarsTheRules)
{
    configure([](Dod& company) {
        company.dneparovat = company.pl_obd = true;
        company.dobdo = Period(201202);
    });
    // This rule fits the item as well. The item matches an invoice that these settings bar, and
    // must then stay whole instead of falling through to 64800.
    books.predkb.append({.vspk = 5, .aucetpk = 64800});
    addInvoice(books, {.cisfa = 5, .casfa = 100});
    const Platby item = addBankItem(books, 100, {.cispl = 5});
    pairAll();
    EXPECT_EQ(left(item), 100);
}

TEST_F(AutomaticPairing, WhatCannotBePostedIsLeftWholeAndReported)
{
    // Asks for a part of 10 to be split off, but names no `uct_zal` to post it to.
    books.predkb.append({.vspk = 3, .aucetpk = 51800, .caspl = -10, .typpl = "D", .zalpl = 10});
    // An account removed from the chart after the rule was made.
    books.predkb.append({.vspk = 4, .aucetpk = 56810});
    books.anucty.where(Anucty::Aucet == 56810).remove();
    const Faktury held = addInvoice(books, {.cisfa = 1, .casfa = 100}),
                  free = addInvoice(books, {.cisfa = 2, .casfa = 200});
    addBankItem(books, 100, {.cispl = 1});
    const Platby withoutAccount = addBankItem(books, -10, {.cispl = 3});
    addBankItem(books, 200, {.cispl = 2});
    const Platby removedAccount = addBankItem(books, -20, {.cispl = 4});

    Workstation second(*this);
    // Held until the test ends, so that the run meets an invoice it cannot lock. With the two
    // rules that cannot be posted this makes the three documents left out, while invoice 2 is
    // still paired.
    const Lock lock = second.books.faktury.lockRecord(held.recno);
    run().ok("Počet vynechaných dokladů: 3").finish();
    EXPECT_EQ(left(held), 100);
    EXPECT_EQ(left(free), 0);
    // Compares the whole record, not just the remainder: what the rule would have filled in, such
    // as `typpl`, must not stay behind either.
    EXPECT_EQ(books.platby.read(withoutAccount.recno), withoutAccount);
    EXPECT_EQ(books.platby.read(removedAccount.recno), removedAccount);
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(AutomaticPairing, WhatWouldNeedAMissingAccountIsLeftWholeAndReported)
{
    // Without this account a difference cannot be posted, so 100 against 100.40 is left out
    // although it is within the tolerance. Without `staucm` the March payment of an April invoice
    // is left out too. The exact payment in the same period needs neither.
    configure([](Dod& company) { company.ducz = 0; });
    books.uctyb.all().edit([](Uctyb& account) { account.staucm = 0; });
    const Faktury rounded = addInvoice(books, {.cisfa = 1, .casfa = 100.40_d}),
                  later = addInvoice(books, {.obdfa = Period(201204), .cisfa = 2, .casfa = 200}),
                  exact = addInvoice(books, {.cisfa = 3, .casfa = 300});
    const Platby short_ = addBankItem(books, 100, {.cispl = 1}), early = addBankItem(books, 200, {.cispl = 2});
    addBankItem(books, 300, {.cispl = 3});

    run().ok("Počet vynechaných dokladů: 2").finish();
    EXPECT_EQ(std::tuple(left(rounded), left(short_)), std::tuple(100.40_d, Decimal(100)));
    EXPECT_EQ(std::tuple(left(later), left(early)), std::tuple(Decimal(200), Decimal(200)));
    EXPECT_EQ(left(exact), 0);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 22100 MD 300,00", "2012/03 31100 DAL 300,00"));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(AutomaticPairing, ALongRunKeepsItsLocks)
{
    for (int item = 0; item < 3; ++item)
        addBankItem(books, 100);
    Workstation second(*this);
    // Three items of 200 seconds each make 600, well past the 301 after which the next test can
    // take the locks over. The other station is refused each time, so the run must renew its locks
    // on the way.
    pairAllPayments(books, [&](const QString&, qint64, qint64) {
        clock.time = clock.time.addSecs(200);
        EXPECT_THROW(static_cast<void>(posting::zamkni_hkf(second.books, "B")), Refusal);
    });
}

TEST_F(AutomaticPairing, StopsAtALockLostMeanwhileAndKeepsWhatItPaired)
{
    for (const int number : {1, 2, 3})
        addInvoice(books, {.cisfa = number, .casfa = 100 * number});
    const Platby first = addBankItem(books, 100, {.cispl = 1}), second = addBankItem(books, 200, {.cispl = 2}),
                 third = addBankItem(books, 300, {.cispl = 3});
    // The other station needs a clock of its own, so that time passes for it while this one stands
    // still.
    FixedClock otherClock;
    otherClock.time = clock.time;
    Workstation other(*this, "B", 2, &otherClock);
    // Declared outside the callback so that the other station still holds the locks when the run
    // goes on.
    std::optional<posting::PostingLocks> taken;
    // While the second item is paired, the other station takes over the locks of this one, which stood still.
    const auto takeOver = [&](const QString&, qint64 done, qint64) {
        if (done != 1)
            return;
        // The first attempt is refused; it takes 301 more seconds on the other station's clock
        // before the locks can be had.
        EXPECT_THROW(static_cast<void>(posting::zamkni_hkf(other.books, "B")), Refusal);
        otherClock.time = otherClock.time.addSecs(301);
        taken = posting::zamkni_hkf(other.books, "B");
    };
    EXPECT_EQ(refusalOf([&] { pairAllPayments(books, takeOver); }),
              "Zámek souboru PLATBY mezitím převzal uživatel č. 2 na stanici B.\n\nNic nebylo uloženo, zkuste to "
              "znovu.");
    // The first item was finished before the locks were lost and stays paired; the second, under
    // way at that moment, and the third are whole.
    EXPECT_EQ(left(first), 0);
    EXPECT_EQ(std::tuple(left(second), left(third)), std::tuple(Decimal(200), Decimal(300)));
}

} // namespace

} // namespace obrix::saldo

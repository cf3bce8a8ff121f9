/*
 * Puts invoices and cash or bank payments into test books, pairs them and reads back what was
 * stored: journal lines, remainders, pairing records and the findings of a consistency check. A
 * pairing is worked out as a Settlement, given a treatment for the difference and handed to
 * settle, which stores it or refuses. Payments and invoices in hand are copies of stored rows, so
 * a test that goes on with one after a pairing reads it again first, unless an outdated copy is
 * the point. Refusal tests check that nothing was written; others undo pairings, before and after
 * a period is closed, and compare what comes back.
 */
#include "posting/rules/settlement.h"

#include "posting/rules/closing.h"
#include "posting/rules/periods.h"
#include "posting/rules/unpairing.h"
#include "posting/tests/fixture.h"

namespace obrix::posting {
namespace {

using namespace test;
using enum Treatment;

// Runs a pairing from start to end. A refusal leaves it as an exception, which the tests catch
// with EXPECT_THROW or refusalOf. The settlement is computed and stored in one go, so a test that
// needs a change between the two steps calls settle itself.
void pair(Books& books, const Payment& payment, const Faktury& invoice, Treatment treatment)
{
    Settlement settlement = Settlement::of(books, payment, invoice);
    settlement.treat(books, treatment);
    // The treatment is set before the foreign amounts are recomputed. Account 64800 is given just
    // to a crown settlement whose difference is to be posted; a foreign one never gets it here,
    // even with PostDifference.
    if (settlement.isForeign())
        settlement.recompute(books);
    else if (treatment == PostDifference)
        settlement.differenceTo = {64800};
    settle(books, payment, invoice, settlement, deferredPeriod(books, payment), zamkni_hkf(books, "PBF"));
}

// The pairing is looked up by both ids and the letter of the payment's book, so the copies passed
// in may be older than the stored rows. Unless it refuses, the undoing must report
// Unpaired::Exactly, also where it writes reversing lines instead of deleting.
void undo(Books& books, const Payment& payment, const Faktury& invoice)
{
    EXPECT_EQ(unpair(books, findPairing(books, invoice.id, payment.id, letterOf(payment.book))), Unpaired::Exactly);
}

// Closes March for one book alone. The remainders are moved before April becomes the open period,
// so what is left of a payment is already on its interim account when the new period starts.
void closeMarch(Books& books, Book book)
{
    moveRemainders(books, book, Period(201203), {}, zamkni_hkf(books, letterOf(book)));
    setOpenPeriod(books, book, Period(201204));
}

// One pairing and what it must leave behind. A row may omit the amounts at the end, which makes
// them zero: nothing stays open.
struct Case {
    const char* name;
    Book book;
    // Signed as the money moves: positive comes in, negative goes out.
    Decimal paid;
    /// In euros; none for a CZK payment.
    Decimal paidInCurrency, rate;
    Faktury invoice;
    // KeepInInvoice uses up the whole payment and leaves the rest or the excess on the invoice:
    // 5003 - 2000 = 3003. KeepInPayment settles the whole invoice and leaves the rest on the
    // payment: 1000 - 1200 = -200. In these cases WithinTolerance and PostDifference leave nothing
    // on either side, because the difference gets a journal line of its own.
    Treatment treatment;
    // Each line reads period, account, side and amount, and the order of the lines counts.
    QStringList journal;
    // What stays open on the payment in crowns, and on the invoice in crowns and in its currency.
    // For a crown invoice the last two are equal.
    Decimal paymentLeft, invoiceLeft, invoiceCurrencyLeft;
};

// An invoice for 100 euros at 25, so 2500 crowns. The cases use "O" for a customer's invoice,
// posted on 31100, and "D" for a supplier's, posted on 32100.
Faktury euroInvoice(const QString& side)
{
    Faktury invoice{.smefa = side, .casfa = 2500};
    invoice.cizmfa = true;
    invoice.menafa = "EUR";
    invoice.casmfa = 100;
    invoice.kursfa = 25;
    return invoice;
}

// The supplier's 40 euros cost 40 * 26 = 1040 crowns but settle 40 * 25 = 1000 of the invoice, and
// the 40 crowns between them go to 56300. Crowns paid for a euro invoice make no exchange
// difference: 2500 - 2600 leaves -100 crowns, which at 25 are -4 euros.
std::vector<Case> cases()
{
    // An April invoice paid in March goes through an interim account: in March against the cash or
    // bank account, in April against the invoice's account, so each period balances by itself. The
    // interim account depends on the book and the direction: 39510 for a cash receipt, 39540 for a
    // bank payment going out.
    const Period april(201204);
    // clang-format off
    return {
        {"a receipt just short", Book::Cash, 1000, 0, 1, {.casfa = 1000.40_d}, WithinTolerance,
         {"2012/03 21100 MD 1000,00", "2012/03 31100 DAL 1000,40", "2012/03 54800 MD 0,40"}},
        {"negative rounding stays on MD", Book::Bank, -600, 0, 1, {.smefa = "D", .casfa = 600.40_d}, WithinTolerance,
         {"2012/03 22100 DAL 600,00", "2012/03 32100 MD 600,40", "2012/03 54800 MD -0,40"}},
        {"a receipt for a later invoice", Book::Cash, 2000, 0, 1, {.obdfa = april, .casfa = 5003}, KeepInInvoice,
         {"2012/03 21100 MD 2000,00", "2012/03 39510 DAL 2000,00", "2012/04 39510 MD 2000,00", "2012/04 31100 DAL 2000,00"}, 0, 3003, 3003},
        {"a payment for a later invoice", Book::Bank, -1500, 0, 1, {.obdfa = april, .smefa = "D", .casfa = 1000}, KeepInPayment,
         {"2012/03 22100 DAL 1000,00", "2012/03 39540 MD 1000,00", "2012/04 39540 DAL 1000,00", "2012/04 32100 MD 1000,00"}, -500},
        {"an overpaid invoice", Book::Cash, -1500, 0, 1, {.smefa = "D", .casfa = 1000}, KeepInInvoice,
         {"2012/03 21100 DAL 1500,00", "2012/03 32100 MD 1500,00"}, 0, -500, -500},
        {"more than the item holds", Book::Bank, 1000, 0, 1, {.casfa = 1200}, KeepInPayment,
         {"2012/03 22100 MD 1200,00", "2012/03 31100 DAL 1200,00"}, -200},
        {"a posted difference", Book::Bank, 1200, 0, 1, {.casfa = 1000}, PostDifference,
         {"2012/03 22100 MD 1200,00", "2012/03 31100 DAL 1000,00", "2012/03 64800 DAL 200,00"}},
        {"a refund of a credit note", Book::Cash, 300, 0, 1, {.smefa = "D", .casfa = -500}, KeepInInvoice,
         {"2012/03 21100 MD 300,00", "2012/03 32100 MD -300,00"}, 0, -200, -200},
        {"a customer's exchange gain", Book::Cash, 2600, 100, 26, euroInvoice("O"), KeepInInvoice,
         {"2012/03 21110 MD 2600,00", "2012/03 31100 DAL 2500,00", "2012/03 66300 DAL 100,00"}},
        {"a supplier's exchange loss on a part", Book::Bank, -1040, -40, 26, euroInvoice("D"), KeepInInvoice,
         {"2012/03 22110 DAL 1040,00", "2012/03 32100 MD 1000,00", "2012/03 56300 MD 40,00"}, 0, 1500, 60},
        {"crowns for euros", Book::Bank, 2600, 0, 1, euroInvoice("O"), KeepInInvoice,
         {"2012/03 22100 MD 2600,00", "2012/03 31100 DAL 2600,00"}, 0, -100, -4},
    };
    // clang-format on
}

// The amount in the currency picks the desk or bank account: E1 or E2 for euros, the default desk
// or B1 for crowns. The amount paid is in crowns either way.
Payment addPayment(Books& books, const Case& c)
{
    if (c.book == Book::Cash && !c.paidInCurrency.isZero())
        return Payment::of(
            addCashDocument(books, c.paid, {.oznpo = "E1", .caspopm = c.paidInCurrency, .kurspo = c.rate}));
    if (c.book == Book::Cash)
        return Payment::of(addCashDocument(books, c.paid));
    return Payment::of(
        addBankItem(books, c.paid,
                    {.banpl = c.paidInCurrency.isZero() ? "B1" : "E2", .casplm = c.paidInCurrency, .kurspl = c.rate}));
}

TEST(Settlement, PairsAndUndoes)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets books of its own, so the journal and the pairing table can be checked
        // whole, without leftovers of the case before.
        UsualBooks company;
        Books& books = company.books;
        const Faktury invoice = addInvoice(books, c.invoice);
        const Payment payment = addPayment(books, c);

        pair(books, payment, invoice, c.treatment);
        // The stored row is read into a second variable, because the invoice as it was added is
        // needed to compare with after the undoing.
        const Faktury paid = books.faktury.read(invoice.recno);
        EXPECT_EQ(journalOf(books, Hlaknif::Did == payment.id && Hlaknif::Sid == invoice.id), c.journal);
        EXPECT_EQ(reread(books, payment).state.remainder, c.paymentLeft);
        // A payment counts as posted exactly when nothing of it remains, so an overdrawn one with
        // -200 left is still open.
        EXPECT_EQ(reread(books, payment).state.isPosted, c.paymentLeft.isZero());
        EXPECT_EQ(std::tuple(paid.zbyfa, paid.zbyfam, paid.zrufa),
                  std::tuple(c.invoiceLeft, c.invoiceCurrencyLeft, c.invoiceLeft.isZero()));
        // The pairing is filed under the invoice's period, which is April in two of the cases
        // although their payments are posted in March.
        EXPECT_EQ(books.plafa.row().zobd, invoice.obdfa);
        EXPECT_EQ(faultsOf(books), noFaults);

        undo(books, payment, invoice);
        // March is still open and no line was taken over elsewhere, so the lines are deleted
        // rather than reversed and the journal is empty again.
        EXPECT_EQ(journalOf(books), QStringList());
        EXPECT_EQ(reread(books, payment).state.remainder, c.paid);
        EXPECT_FALSE(reread(books, payment).state.isPosted);
        const Faktury reopened = books.faktury.read(invoice.recno);
        EXPECT_EQ(std::tuple(reopened.zbyfa, reopened.zrufa), std::tuple(invoice.zbyfa, false));
        // A crown document's copy in the currency follows its crowns back, as the pairing keeps it.
        EXPECT_EQ(reopened.zbyfam, invoice.cizmfa ? invoice.zbyfam : invoice.zbyfa);
        EXPECT_EQ(reread(books, payment).state.currencyRemainder,
                  payment.isForeign ? payment.state.currencyRemainder : c.paid);
        EXPECT_EQ(faultsOf(books), noFaults);
    }
}

// googletest builds a new fixture for each TEST_F, so each of these tests starts with its own
// books, reached as members.
struct Pairings : testing::Test, UsualBooks {};

TEST_F(Pairings, InPartsInACurrencyLeaveNothingInCrownsOnceNothingIsLeftInTheCurrency)
{
    // 333.33 EUR at 25.125 are 8 374.92 Kč, but its two halves at that rate round to 4 187.33 and 4 187.58.
    Faktury euros = euroInvoice("O");
    euros.casmfa = 333.33_d;
    euros.kursfa = 25.125_d;
    euros.casfa = 8374.92_d;
    const Faktury invoice = addInvoice(books, euros);
    // The crowns of an item are its euros at its own rate, to hundredths: 166.67 * 25.5 = 4250.085
    // gives 4250.09.
    const auto euroItem = [&](const Decimal& amount, const Decimal& rate) {
        return Payment::of(
            addBankItem(books, (amount * rate).round(2), {.banpl = "E2", .casplm = amount, .kurspl = rate}));
    };
    // The first half takes 4187.33 crowns and leaves 4187.59 against 166.67 euros. By the rate the
    // second would take 4187.58; since it empties the euros, it has to take the whole 4187.59. The
    // invoice is read again in between, because the second pairing must start from the reduced
    // remainder.
    pair(books, euroItem(166.66_d, 25), invoice, KeepInInvoice);
    pair(books, euroItem(166.67_d, 25.5_d), books.faktury.read(invoice.recno), KeepInInvoice);
    const Faktury paid = books.faktury.read(invoice.recno);
    EXPECT_EQ(std::tuple(paid.zbyfa, paid.zbyfam, paid.zrufa), std::tuple(Decimal(), Decimal(), true));

    // The same of a payment that settles two invoices in turn.
    const Payment item = euroItem(500, 25.5_d);
    Faktury part = euros;
    part.id.clear();
    part.sbofa = 0;
    pair(books, item, addInvoice(books, part), KeepInPayment);
    part.casmfa = 166.67_d;
    part.casfa = 4187.58_d;
    pair(books, reread(books, item), addInvoice(books, part), KeepInPayment);
    const Payment::State left = reread(books, item).state;
    EXPECT_EQ(std::tuple(left.remainder, left.currencyRemainder, left.isPosted),
              std::tuple(Decimal(), Decimal(), true));

    // What the payment brings in the invoice's currency is all it takes of it, even when its crowns are the whole
    // remainder: a currency whose hundredth is worth less than a haléř keeps its rest, with nothing in crowns, until
    // the automatic pairing marks the invoice settled.
    books.uctyb.append(
        {.druuc = "J3", .uctuc = 22110, .staucm = 39530, .staucd = 39540, .cizmuc = true, .menauc = "JPY"});
    Faktury yen = euros;
    yen.id.clear();
    yen.sbofa = 0;
    yen.menafa = "JPY";
    yen.casmfa = 10000;
    yen.kursfa = 0.15_d;
    yen.casfa = 1500;
    const Faktury inYen = addInvoice(books, yen);
    // 9999.98 yen at the invoice's 0.15 are 1499.997, which rounds to the full 1500 crowns. So
    // 0.02 yen is left with no crowns beside it, and zrufa stays false.
    pair(books, Payment::of(addBankItem(books, 1600, {.banpl = "J3", .casplm = 9999.98_d, .kurspl = 0.16_d})), inYen,
         KeepInInvoice);
    const Faktury paidInYen = books.faktury.read(inYen.recno);
    EXPECT_EQ(std::tuple(paidInYen.zbyfa, paidInYen.zbyfam, paidInYen.zrufa), std::tuple(Decimal(), 0.02_d, false));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Pairings, InAnotherCurrencyGoThroughCrownsEachAtItsOwnRate)
{
    // 110 USD at 22.70 are 2 497.00 Kč, worth 99.88 EUR at the invoice's 25; its 100 EUR are 2 500 Kč, 110.13 USD.
    books.uctyb.append(
        {.druuc = "U3", .uctuc = 22110, .staucm = 39530, .staucd = 39540, .cizmuc = true, .menauc = "USD"});
    struct Kept {
        Treatment treatment;
        QStringList journal;
        Decimal paymentLeft, paymentCurrencyLeft, invoiceLeft, invoiceCurrencyLeft;
    };
    // Both rounds share the books, so each adds a new invoice and item and filters the journal by
    // their ids. With KeepInPayment, 110.13 dollars at 22.7 are 2499.95 crowns against an invoice
    // of 2500: the 0.05 goes to 56300, and the item is overdrawn by 2.95 crowns and 0.13 dollars.
    for (const Kept& kept : {
             Kept{KeepInInvoice, {"2012/03 22110 MD 2497,00", "2012/03 31100 DAL 2497,00"}, 0, 0, 3, 0.12_d},
             Kept{KeepInPayment,
                  {"2012/03 22110 MD 2499,95", "2012/03 31100 DAL 2500,00", "2012/03 56300 MD 0,05"},
                  -2.95_d,
                  -0.13_d,
                  0,
                  0},
         }) {
        SCOPED_TRACE(static_cast<int>(kept.treatment));
        const Faktury invoice = addInvoice(books, euroInvoice("O"));
        const Payment item = Payment::of(addBankItem(books, 2497, {.banpl = "U3", .casplm = 110, .kurspl = 22.7_d}));
        pair(books, item, invoice, kept.treatment);
        EXPECT_EQ(journalOf(books, Hlaknif::Did == item.id && Hlaknif::Sid == invoice.id), kept.journal);
        const Payment::State left = reread(books, item).state;
        EXPECT_EQ(std::pair(left.remainder, left.currencyRemainder),
                  std::pair(kept.paymentLeft, kept.paymentCurrencyLeft));
        const Faktury paid = books.faktury.read(invoice.recno);
        EXPECT_EQ(std::pair(paid.zbyfa, paid.zbyfam), std::pair(kept.invoiceLeft, kept.invoiceCurrencyLeft));
    }
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Pairings, AreRefusedWhenAnotherStationCameFirst)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    const Payment first = Payment::of(addBankItem(books, 1000));
    const Payment second = Payment::of(addCashDocument(books, 1000));
    // From here on, the copies of the invoice and the first payment are out of date, like those of
    // a station that read them before this pairing was stored.
    pair(books, first, invoice, WithinTolerance);

    // An old copy of the invoice meets an unused payment, then an old copy of the payment meets a
    // new invoice: one outdated side is enough for a refusal.
    EXPECT_THROW(pair(books, second, invoice, WithinTolerance), Refusal);
    EXPECT_THROW(pair(books, first, addInvoice(books, {.casfa = 1000}), WithinTolerance), Refusal);
    EXPECT_EQ(books.plafa.count(), 1);

    const Pairing asked = findPairing(books, invoice.id, first.id, "B");
    // With March closed for the bank, the cancelling goes to April as negative amounts on the same
    // sides. The second attempt holds the same Pairing, which has been undone by then, and must be
    // refused instead of reversing the lines twice.
    closeMarch(books, Book::Bank);
    unpair(books, asked);
    EXPECT_THROW(unpair(books, asked), Refusal);
    EXPECT_EQ(journalOf(books, Hlaknif::Obdobi == Period(201204)),
              QStringList({"2012/04 22100 MD -1000,00", "2012/04 31100 DAL -1000,00"}));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Pairings, UndoneInTheirOwnPeriodAreReversedOnceALineWasTakenOverIntoAnotherLedger)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    const Payment payment = Payment::of(addBankItem(books, 1000));
    pair(books, payment, invoice, WithinTolerance);
    const Where<Hlaknif> pairing = Hlaknif::Did == payment.id && Hlaknif::Sid == invoice.id;
    // One line of the pair is marked as taken over. That is enough to keep both from being
    // deleted, although their period is still open.
    const Hlaknif taken = books.hlaknif.where(pairing).rows().front();
    books.hlaknif.edit(taken, [](Hlaknif& line) { line.export_ = true; });

    undo(books, payment, invoice);
    // The ledger that took the line keeps it, so the pair stays and is cancelled beside it.
    EXPECT_EQ(journalOf(books, pairing), QStringList({"2012/03 22100 MD 1000,00", "2012/03 31100 DAL 1000,00",
                                                      "2012/03 22100 MD -1000,00", "2012/03 31100 DAL -1000,00"}));
    // The reversing lines do not inherit the mark, so it stays on the one line that was taken
    // over.
    EXPECT_EQ(books.hlaknif.where(pairing && Hlaknif::Export).count(), 1);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 1000);
}

TEST_F(Pairings, AreRefusedAcrossPeriodsThatAClosingOfOneBookHasMadeDiffer)
{
    books.dod.edit([](Dod& company) { company.dneparovat = true; });
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    for (const Payment& payment : {Payment::of(addCashDocument(books, 1000)), Payment::of(addBankItem(books, 1000))}) {
        // The settlement is worked out while the periods still agree, and the change comes before
        // settle. The pair helper would not do here, as it would compute the settlement after the
        // change.
        const Settlement settlement = Settlement::of(books, payment, invoice);
        // The customers' book closes March while the payment waits to be paired.
        books.dod.edit([](Dod& company) { company.dobdo = Period(201204); });
        EXPECT_TRUE(refusalOf([&] {
                        settle(books, payment, invoice, settlement, deferredPeriod(books, payment),
                               zamkni_hkf(books, "PBF"));
                    }).startsWith("Nesouhlasí období"));
        // March is put back so that the second payment starts from equal periods too.
        books.dod.edit([](Dod& company) { company.dobdo = Period(201203); });
    }
    EXPECT_EQ(books.plafa.count(), 0);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 1000);
    EXPECT_EQ(faultsOf(books), noFaults);
}

// A pairing has no posting editor to show its lines: it refuses an account that has left the chart since the desk,
// the bank account or the invoice named it, as the deferred posting does.
TEST_F(Pairings, AreRefusedWhereALineWouldGoToAnAccountThatTheChartLacks)
{
    const Period april(201204);
    // Each row names an account that a line of its pairing needs: the payment's own, the
    // invoice's, the interim account on the way to an April invoice, and the one for the 0.40 of
    // rounding.
    const struct {
        int account;
        Book book;
        Faktury invoice;
    } cases[] = {
        {22100, Book::Bank, {.casfa = 1000}},      {21100, Book::Cash, {.casfa = 1000}},
        {31100, Book::Bank, {.casfa = 1000}},      {39530, Book::Bank, {.obdfa = april, .casfa = 1000}},
        {54800, Book::Bank, {.casfa = 1000.40_d}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.account);
        const Faktury invoice = addInvoice(books, each.invoice);
        const Payment payment =
            each.book == Book::Bank ? Payment::of(addBankItem(books, 1000)) : Payment::of(addCashDocument(books, 1000));
        const Anucty account = books.anucty.find(Anucty::Aucet == each.account).value();
        // The account is removed after the invoice and the payment were added, so the pairing
        // still asks for it.
        books.anucty.remove(account);
        EXPECT_EQ(refusalOf([&] { pair(books, payment, invoice, WithinTolerance); }),
                  "Neexistující účet " + QString::number(each.account) + " . Nic nebylo zaúčtováno.");
        EXPECT_EQ(books.plafa.count(), 0);
        EXPECT_EQ(journalOf(books), QStringList());
        EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, invoice.zbyfa);
        // The removed row is brought back by its record number. The same copies must then pair,
        // which shows that the refusal changed neither document. Undoing the pairing empties the
        // journal and the pairing table, as the next round expects.
        books.anucty.recall(account.recno);
        pair(books, payment, invoice, WithinTolerance);
        undo(books, payment, invoice);
    }
    EXPECT_EQ(faultsOf(books), noFaults);
}

// A write-off, a return to the saldo or an exchange difference is posted where no editor shows its lines either: the
// invoice's own account or the counter account may have left the chart since the invoice or the dialog named it.
TEST_F(Pairings, InvoicesSettledWithoutAPaymentAreRefusedWhereALineWouldGoToAnAccountThatTheChartLacks)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    // Writes off 200 of the 1000, with MD on 64800 and DAL on the invoice's account 31100, so the
    // lines balance and 800 stays open. The loop takes each of the two accounts away in turn.
    const SaldoChange writeOff{.amount = 200, .lines = {{.ucet = 64800, .md = 200}, {.ucet = 31100, .dal = 200}}};
    for (const int missing : {31100, 64800}) {
        SCOPED_TRACE(missing);
        const Anucty account = books.anucty.find(Anucty::Aucet == missing).value();
        books.anucty.remove(account);
        EXPECT_EQ(refusalOf([&] {
                      settleInvoice(books, books.faktury.read(invoice.recno), writeOff, Period(201203),
                                    zamkni_hkf(books, "F"));
                  }),
                  "Neexistující účet " + QString::number(missing) + " . Nic nebylo zaúčtováno.");
        EXPECT_EQ(books.plafa.count(), 0);
        EXPECT_EQ(journalOf(books), QStringList());
        EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 1000);
        books.anucty.recall(account.recno);
    }
    settleInvoice(books, books.faktury.read(invoice.recno), writeOff, Period(201203), zamkni_hkf(books, "F"));
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 800);
}

// A paid invoice takes another payment only where the company allows it, whoever hands the pairing to the store.
TEST_F(Pairings, GoToAPaidInvoiceOnlyWhereTheCompanyAllowsIt)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    pair(books, Payment::of(addBankItem(books, 1000)), invoice, WithinTolerance);
    // The next pairing gets the invoice as it now stands, so it is refused for being paid and not
    // for being an outdated copy.
    const Faktury paid = books.faktury.read(invoice.recno);
    ASSERT_TRUE(paid.zrufa);

    const Payment again = Payment::of(addCashDocument(books, 300));
    EXPECT_EQ(refusalOf([&] { pair(books, again, paid, KeepInInvoice); }),
              "Faktura 0 je již uhrazena. Nic nebylo zaúčtováno.");
    EXPECT_EQ(books.plafa.count(), 1);
    EXPECT_EQ(reread(books, again).state.remainder, 300);

    books.dod.edit([](Dod& company) { company.dzaplfas = true; });
    // With the setting on, the same payment is accepted and overpays the invoice: 0 - 300 leaves
    // -300.
    pair(books, again, paid, KeepInInvoice);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, -300);
    EXPECT_EQ(faultsOf(books), noFaults);
}

// The difference goes to the centre of the settings when the company keeps centres, as another station may have set
// since this one read the settings.
TEST_F(Pairings, TakeTheCentreOfTheDifferenceAsTheSettingsSayNow)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    const Payment payment = Payment::of(addCashDocument(books, 990));
    test::Workstation other(*this);
    other.configure([](Dod& company) {
        company.dstr = true;
        company.dstz = 12;
    });
    // The payment is 10 crowns short, and the centre for that difference must already be the one
    // the other station has set.
    EXPECT_EQ(Settlement::of(books, payment, invoice).differenceTo.centre, 12);
    configure([](Dod&) {});
    other.configure([](Dod& company) { company.dstr = false; });
    // dstz still holds 12, but with dstr off it must not be used, so the centre is 0.
    EXPECT_EQ(Settlement::of(books, payment, invoice).differenceTo.centre, 0);
}

// Rounding offered under one account of the settings goes where another station has sent it since.
TEST_F(Pairings, PostRoundingToTheAccountOfTheSettingsAsTheyStandAtTheStore)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000.40_d});
    const Payment payment = Payment::of(addBankItem(books, 1000));
    Settlement settlement = Settlement::of(books, payment, invoice);
    settlement.treat(books, WithinTolerance);
    // The change falls between treat and settle. The rounding was offered under 54800, and its
    // line must still go to 64800, so the account chosen by treat is not final.
    test::Workstation(*this).configure([](Dod& company) { company.ducz = 64800; });
    settle(books, payment, invoice, settlement, deferredPeriod(books, payment), zamkni_hkf(books, "B"));
    EXPECT_EQ(journalOf(books),
              QStringList({"2012/03 22100 MD 1000,00", "2012/03 31100 DAL 1000,40", "2012/03 64800 MD 0,40"}));
    EXPECT_EQ(faultsOf(books), noFaults);
}

// The centre of the rounding comes from the settings too, and the list may have lost it since they named it.
TEST_F(Pairings, AreRefusedWhereRoundingWouldGoToACentreThatTheListLacks)
{
    // Account 548 has to take centres; otherwise the rounding line would carry none and the
    // missing centre would not matter.
    books.syucty.where(Syucty::Sucet == 548).edit([](Syucty& row) { row.sstred = true; });
    books.str.append({.scis = 12, .snaz = "Dílna"});
    configure([](Dod& company) {
        company.dstr = true;
        company.dstz = 12;
    });
    const Faktury invoice = addInvoice(books, {.casfa = 1000.40_d});
    const Payment payment = Payment::of(addBankItem(books, 1000));
    // The centre is in the list while the settings name it and the documents are added, and goes
    // just before the pairing.
    const Str centre = books.str.find(Str::Scis == 12).value();
    books.str.remove(centre);
    EXPECT_EQ(refusalOf([&] { pair(books, payment, invoice, WithinTolerance); }),
              "Neexistující středisko  12 . Nic nebylo zaúčtováno.");
    EXPECT_EQ(journalOf(books), QStringList());
    EXPECT_EQ(books.plafa.count(), 0);
    books.str.recall(centre.recno);
    pair(books, payment, invoice, WithinTolerance);
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Ucet == 54800).value().str, 12);
}

// The payment's own line keeps the centre of its desk or bank account, which the list may have lost since.
TEST(Settlement, IsRefusedWhereThePaymentsLineWouldKeepACentreThatTheListLacks)
{
    for (const Book book : {Book::Cash, Book::Bank}) {
        SCOPED_TRACE(letterOf(book));
        UsualBooks company;
        Books& books = company.books;
        books.str.append({.scis = 12, .snaz = "Dílna"});
        company.configure([](Dod& settings) { settings.dstr = true; });
        const auto paymentOn12 = [&] {
            return book == Book::Cash ? Payment::of(addCashDocument(books, 600, {.strpo = 12}))
                                      : Payment::of(addBankItem(books, 600, {.strpl = 12}));
        };
        // Both payments are made while centre 12 is in the list, so both still name it once it is
        // gone.
        const Payment onAccountWithoutCentres = paymentOn12(), payment = paymentOn12();
        const Faktury first = addInvoice(books, {.casfa = 600}), invoice = addInvoice(books, {.casfa = 600});
        const Str centre = books.str.find(Str::Scis == 12).value();
        books.str.remove(centre);

        // An account that takes no centres keeps none in the journal, whatever the list holds.
        pair(books, onAccountWithoutCentres, first, KeepInPayment);
        // From here on 211 and 221 take centres, so the next pairing, equal to the last in its
        // amounts, does need centre 12.
        books.syucty.where(Syucty::Sucet == 211 || Syucty::Sucet == 221).edit([](Syucty& row) { row.sstred = true; });
        const QStringList before = journalOf(books);
        EXPECT_EQ(refusalOf([&] { pair(books, payment, invoice, KeepInPayment); }),
                  "Neexistující středisko  12 . Nic nebylo zaúčtováno.");
        EXPECT_EQ(journalOf(books), before);
        // The one pairing is that of the first payment, accepted while its account took no
        // centres.
        EXPECT_EQ(books.plafa.count(), 1);
        books.str.recall(centre.recno);
        pair(books, payment, invoice, KeepInPayment);
        // The count is 1 because the first payment's line was posted without the centre and is not
        // filled in later.
        EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == payment.state.account && Hlaknif::Str == 12).count(), 1);
    }
}

TEST(Settlement, UndoneAfterAClosingLeavesTheCashOrBankAccountWhole)
{
    const struct {
        Book book;
        int account, interim;
    } books_[] = {{Book::Cash, 21100, 39510}, {Book::Bank, 22100, 39530}};
    for (const auto& [book, account, interim] : books_) {
        SCOPED_TRACE(account);
        UsualBooks company;
        Books& books = company.books;
        const Faktury invoice = addInvoice(books, {.casfa = 600});
        const Payment receipt =
            book == Book::Cash ? Payment::of(addCashDocument(books, 1000)) : Payment::of(addBankItem(books, 1000));
        // 600 of the 1000 goes to the invoice, and closing March moves the other 400 to the
        // interim account.
        pair(books, receipt, invoice, KeepInPayment);
        closeMarch(books, book);

        undo(books, receipt, invoice);
        // The undone 600 joins the 400 on the interim account, so the cash or bank account keeps
        // its 1000. Balances are MD less DAL, and an account that comes to zero, such as 31100, is
        // not in the map.
        EXPECT_EQ(balancesOf(books), (std::map<int, Decimal>{{account, 1000}, {interim, -1000}}));

        // Pairing and undoing once more, now in April, must lead back to the same state. The whole
        // 1000 can then be posted to 60200, which empties the interim account.
        pair(books, reread(books, receipt), books.faktury.read(invoice.recno), KeepInPayment);
        undo(books, receipt, invoice);
        const Payment open = reread(books, receipt);
        postPayment(books, open, prePostPayment(books, open, 1000, Allocation{60200}), Period(201204),
                    zamkni_hkf(books, letterOf(book)));
        EXPECT_EQ(balancesOf(books), (std::map<int, Decimal>{{account, 1000}, {60200, -1000}}));
        EXPECT_EQ(faultsOf(books), noFaults);
    }
}

TEST_F(Pairings, UndoneOneByOneGiveBackOnlyWhatEachTook)
{
    const Faktury first = addInvoice(books, {.casfa = 600}), second = addInvoice(books, {.casfa = 300});
    const Payment item = Payment::of(addBankItem(books, 1000));
    pair(books, item, first, KeepInPayment);
    pair(books, reread(books, item), second, KeepInPayment);
    // 1000 - 600 - 300 leaves 100, of which 60 is posted straight to 64800 and 40 stays open.
    const Payment rest = reread(books, item);
    postPayment(books, rest, prePostPayment(books, rest, 60, Allocation{64800}), Period(201203), 60, 60,
                zamkni_hkf(books, "B"));
    EXPECT_EQ(reread(books, item).state.remainder, 40);

    // The first undoing gives back its own 600, so 40 becomes 640 and the second invoice stays
    // paid; the second adds 300. The 60 belongs to no pairing and stays posted, which is why the
    // end is 940 and not 1000.
    undo(books, reread(books, item), first);
    EXPECT_EQ(reread(books, item).state.remainder, 640);
    EXPECT_EQ(std::tuple(books.faktury.read(first.recno).zbyfa, books.faktury.read(second.recno).zbyfa),
              std::tuple(600, 0));
    undo(books, reread(books, item), second);
    EXPECT_EQ(reread(books, item).state.remainder, 940);
    EXPECT_EQ(balancesOf(books), (std::map<int, Decimal>{{22100, 60}, {64800, -60}}));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Pairings, CannotBeUndoneWhilePairedOnAccountsOrHeldElsewhere)
{
    const Faktury invoice = addInvoice(books, {.casfa = 600});
    const Payment receipt = Payment::of(addCashDocument(books, 600));
    pair(books, receipt, invoice, WithinTolerance);

    Workstation other(*this);
    // The lock is held until the test ends, so it is still there for the second attempt as well.
    const Lock held = other.books.faktury.lockRecord(invoice.recno);
    EXPECT_EQ(refusalOf([&] { undo(books, receipt, invoice); }), "Nepodařilo se uzamknout soubory POKLADNA a FAKTURY.");
    // With a line marked as paired and the invoice still locked, the refusal must name the paired
    // line, so that reason comes ahead of the lock.
    books.hlaknif.edit(2, [](Hlaknif& line) { line.sparid = true; });
    EXPECT_EQ(refusalOf([&] { undo(books, receipt, invoice); }),
              "V zaúčtování jsou spárované položky. Nejdříve je rozpárujte.");
    EXPECT_EQ(books.plafa.count(), 1);
}

TEST_F(Pairings, TheCheckerFindsWhatIsBroken)
{
    const Faktury invoice = addInvoice(books, {.casfa = 600});
    pair(books, Payment::of(addCashDocument(books, 600)), invoice, WithinTolerance);
    const Pokladna later = addCashDocument(books, 50);

    // Without its first line the pair has 600 on DAL alone, hence the difference of -600. The
    // balance of the later cash document and the remainder of the invoice are then changed
    // directly in their rows, past the posting code that keeps them.
    books.hlaknif.remove(1);
    books.pokladna.edit(later, [](Pokladna& row) { row.caspoz = 0; });
    books.faktury.edit(invoice, [](Faktury& row) { row.zbyfa = 0.01_d; });
    using testing::HasSubstr;
    EXPECT_THAT(faultsOf(books).join(u'\n').toStdString(),
                AllOf(HasSubstr("differ by -600,00"), HasSubstr("does not continue the balance"),
                      HasSubstr("has the remainder 0,01")));
    // Breaches of the rules passed in are not reported, so an empty result shows that the damage
    // touches no rule but these four.
    EXPECT_EQ(faultsOf(books, {Rule::JournalBalances, Rule::PaymentsArePosted, Rule::DeskBalancesChain,
                               Rule::InvoiceRemainders}),
              noFaults);
}

TEST(Settlement, IsRefusedAndLeftUnpairedWhenItNeedsAnAccountThatIsNotSet)
{
    const Period april(201204);
    const struct {
        const char* name;
        Book book;
        Decimal paid;
        Faktury invoice;
        // Clears one account in the desk, the bank account or the company settings. It runs before
        // the documents are added, so they are made with the account already unset.
        std::function<void(Books&)> unset;
        QString refusal;
    } cases[] = {
        {"a receipt for a later invoice",
         Book::Cash,
         1000,
         {.obdfa = april, .casfa = 1000},
         [](Books& books) {
             books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.stapop = 0; });
         },
         "U pokladny P1 chybí účet neidentifikovaných plateb příjmů. Platbu nelze převést do období faktury."},
        {"a payment for a later invoice",
         Book::Bank,
         -1000,
         {.obdfa = april, .smefa = "D", .casfa = 1000},
         [](Books& books) {
             // Each direction has its own interim account: money going out needs staucd, while a
             // receipt into the bank would need staucm.
             books.uctyb.edit(*books.uctyb.find(Uctyb::Druuc == "B1"), [](Uctyb& account) { account.staucd = 0; });
         },
         "U bankovního účtu B1 chybí účet neidentifikovaných plateb výdajů. Platbu nelze převést do období faktury."},
        {"rounding",
         Book::Bank,
         1000,
         {.casfa = 1000.40_d},
         [](Books& books) { books.dod.edit([](Dod& company) { company.ducz = 0; }); },
         "V nastavení firmy (Pokl/Ba) chybí účet, na který se zaúčtuje rozdíl mezi platbou a fakturou."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsualBooks company;
        Books& books = company.books;
        books.transaction([&] { c.unset(books); });
        const Faktury invoice = addInvoice(books, c.invoice);
        const Payment payment = c.book == Book::Cash ? Payment::of(addCashDocument(books, c.paid))
                                                     : Payment::of(addBankItem(books, c.paid));

        // The refusal has to come before anything is written: the checks after it find no line, no
        // pairing and both remainders as they were.
        EXPECT_EQ(refusalOf([&] { pair(books, payment, invoice, WithinTolerance); }), c.refusal);
        EXPECT_EQ(journalOf(books), QStringList());
        EXPECT_EQ(books.plafa.count(), 0);
        EXPECT_EQ(reread(books, payment).state.remainder, c.paid);
        EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, invoice.zbyfa);
        EXPECT_EQ(faultsOf(books), noFaults);
    }

    // Without a difference, and within the period, neither account is wanted.
    UsualBooks company;
    Books& books = company.books;
    books.transaction([&] {
        books.dod.edit([](Dod& settings) { settings.ducz = 0; });
        books.uctyb.edit(*books.uctyb.find(Uctyb::Druuc == "B1"), [](Uctyb& account) { account.staucm = 0; });
    });
    pair(books, Payment::of(addBankItem(books, 1000)), addInvoice(books, {.casfa = 1000}), WithinTolerance);
    EXPECT_EQ(journalOf(books), QStringList({"2012/03 22100 MD 1000,00", "2012/03 31100 DAL 1000,00"}));
}

} // namespace
} // namespace obrix::posting

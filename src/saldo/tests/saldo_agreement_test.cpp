/*
 * Checks that the separate records of what is still open on an invoice stay in step whatever is
 * done to it. Each scenario starts from fresh books, works through the helpers of the fixture,
 * which call the posting and saldo rules, and ends in disagreements(), where an empty list means
 * agreement. The last test follows account balances instead, for a payment undone after its
 * invoice has moved to another account. The fixture's invoices are copies from the set-up, so a
 * step that depends on an earlier one needs now() or reread().
 */
#include "posting/rules/closing.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"
#include "posting/rules/unpairing.h"
#include "saldo/rules/automatic_pairing.h"
#include "saldo/rules/balances.h"
#include "saldo/rules/offsets.h"
#include "saldo/rules/reposting.h"
#include "saldo/rules/write_off.h"
#include "support/books/checker.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/printers.h"

namespace obrix::saldo {

namespace {

using namespace test;
using posting::Payment;
using posting::Treatment;

/// Where an invoice's remainders, its settled mark, the journal's lines that settle it on its saldo accounts and the
/// balances of the saldo disagree, one line for each.
QStringList disagreements(Books& books)
{
    QStringList found;
    Decimal open;
    books.faktury.all().forEach([&](const Faktury& invoice) {
        const QString name = QString("%1 %2").arg(invoice.smefa).arg(invoice.sbofa);
        // An invoice in a foreign currency is settled only when both remainders are zero. The
        // comparison with the mark works both ways: a mark on an open invoice and a missing mark
        // on a settled one are both reported.
        const bool nothingOpen = invoice.zbyfa.isZero() && (!invoice.cizmfa || invoice.zbyfam.isZero());
        if (invoice.zrufa != nothingOpen)
            found << name + " has the mark " + QString::number(invoice.zrufa) + " with " + invoice.zbyfa.toString();
        // Summed before advances are left out below, because the list of the saldo is expected to
        // include their remainders too.
        if (!invoice.zrufa)
            open += invoice.zbyfa;
        // An advance has no lines of its own, and none when it is taken out of the saldo.
        if (invoice.zalohova)
            return;
        // What the journal took off the invoice, in crowns. The integer division gives the range
        // of the synthetic account: 31110 / 100 * 100 = 31100, so accounts 31100 to 31199 count.
        Decimal settled;
        // On any analytic account of its synthetic one, so that a remainder moved between them counts once.
        books.hlaknif
            .where(Hlaknif::Sid == invoice.id && Hlaknif::Ucet >= invoice.anufa / 100 * 100 &&
                   Hlaknif::Ucet < invoice.anufa / 100 * 100 + 100)
            .forEach([&](const Hlaknif& line) {
                // A customer's invoice is settled by DAL and a supplier's by MD, and a line on the
                // other side takes the amount back. With 400 paid and the other 600 moved, DAL 400
                // and DAL 600 on 31100 and MD 600 on 31110 give 400, so the move itself cancels
                // out.
                settled += invoice.smefa == "D" ? line.md - line.dal : line.dal - line.md;
            });
        // Holds for negative amounts as well: a credit note of -300 with -300 settled leaves 0,
        // and an invoice of 1000 with 1200 settled leaves -200.
        if (invoice.casfa - settled != invoice.zbyfa)
            found << name + " keeps " + invoice.zbyfa.toString() + " while the journal took " + settled.toString();
    });
    const auto items = saldoBalances(books, {.kind = 3});
    Decimal listed;
    // Without a result the sum stays 0, which agrees only if nothing is open.
    for (int row = 0; items && row < items->rows.size(); ++row)
        listed += items->rows.at(row, u"ZBYFA").toNumber();
    // Suppliers' remainders are added with the same sign as customers'. The untouched fixture has
    // 1000 + 300 + 2500 + 600 = 4400 open.
    if (listed != open)
        found << "the saldo lists " + listed.toString() + " of " + open.toString();
    found << faultsOf(books);
    return found;
}

/// Partner 101's issued invoices of 1 000.00 and 300.00 and of 100.00 EUR at 25, and a received one of 600.00.
struct Saldo : Company {
    Saldo()
    {
        useUsualSetting(books);
        // The bank account in EUR that the scenarios choose with .banpl = "E2".
        books.uctyb.append(
            {.druuc = "E2", .uctuc = 22110, .staucm = 39530, .staucd = 39540, .cizmuc = true, .menauc = "EUR"});
        books.afm.append({.fcis = 101, .fna1 = "Dřevostav Brno s.r.o."});
        issued = addInvoice(books, {.cisfa = 501, .casfa = 1000, .cfmfa = 101});
        small = addInvoice(books, {.cisfa = 502, .casfa = 300, .cfmfa = 101});
        euro = addInvoice(
            books,
            {.cisfa = 701, .casfa = 2500, .cfmfa = 101, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});
        received = addInvoice(books, {.smefa = "D", .cisfa = 601, .casfa = 600, .cfmfa = 101});
    }

    // The invoice as the books have it now, with its current remainder, mark and account.
    Faktury now(const Faktury& invoice) { return books.faktury.read(invoice.recno); }

    // Settles the invoice with the payment just as both are passed in. A caller that has already
    // changed either of them must therefore pass a fresh reading, or the settlement starts from an
    // outdated remainder.
    void pay(const Payment& payment, const Faktury& invoice, Treatment treatment)
    {
        posting::Settlement settlement = posting::Settlement::of(books, payment, invoice);
        // The treatment of the difference is chosen first; a foreign settlement is then recomputed
        // with that choice before anything is posted.
        settlement.treat(books, treatment);
        if (settlement.isForeign())
            settlement.recompute(books);
        posting::settle(books, payment, invoice, settlement, posting::deferredPeriod(books, payment),
                        posting::zamkni_hkf(books, "PBF"));
    }
    Payment bank(const Decimal& amount, Platby item = {}) { return Payment::of(addBankItem(books, amount, item)); }
    Payment cash(const Decimal& amount) { return Payment::of(addCashDocument(books, amount)); }
    // Finds the pairing by the ids and the letter of the payment's book, so the copies made before
    // the payment will do.
    void unpair(const Payment& payment, const Faktury& invoice)
    {
        posting::unpair(books, posting::findPairing(books, invoice.id, payment.id, posting::letterOf(payment.book)));
    }
    // Reads the invoice again itself, so callers may pass the set-up copy even after a part
    // payment. The counter account is 54600.
    void writeOff(const Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount = {})
    {
        const Faktury row = now(invoice);
        saldo::writeOff(books, row, amount, currencyAmount, writeOffLines(books, row, amount, 54600),
                        posting::zamkni_hkf(books, "F"));
    }
    // Parts are matched by id with the candidates of partner 101, and one that is not among them
    // is passed over. Invoices added for a set-off therefore need .cfmfa = 101. The offset is
    // stored first, since posting works from the stored record.
    void offset(const std::vector<std::pair<Faktury, Decimal>>& parts)
    {
        std::vector<OffsetLine> lines = offsetCandidates(books, 101, 0);
        for (OffsetLine& line : lines)
            for (const auto& [invoice, amount] : parts)
                if (line.id == invoice.id) {
                    line.vyberfa = true;
                    line.zapocfa = amount;
                }
        const Zapocty stored =
            storeOffset(books, {.date = books.station.datum, .first = 101}, lines, posting::zamkni_hkf(books, "F"));
        postOffset(books, stored, {.date = books.station.datum, .counter = {39500}}, posting::zamkni_hkf(books, "F"));
    }
    // Moves the remainders of March, then opens April for this book only. An unpairing after this
    // reverses the payment in a later month instead of deleting it.
    void closeMarch(posting::Book book)
    {
        posting::moveRemainders(books, book, Period(201203), {}, posting::zamkni_hkf(books, posting::letterOf(book)));
        posting::setOpenPeriod(books, book, Period(201204));
    }

    Faktury issued, small, euro, received;
};

TEST(SaldoAgreement, RemaindersMarksJournalAndListAgreeAfterEveryChange)
{
    using enum Treatment;
    // One scenario: the name that a failure is reported under, and the steps to take on fresh
    // books.
    struct Change {
        const char* name;
        std::function<void(Saldo&)> make;
    };
    // The amounts are chosen around the invoice of 1000. A payment of 1200 leaves 200 in the
    // payment or -200 in the invoice, depending on the treatment. With 999.50, a remainder closed
    // to zero needs the missing 0.50 in the journal as well, or the two disagree. In euros, 100
    // EUR at 26 bring 2600 for an invoice kept at 2500.
    const Change changes[] = {
        {"paid in full", [](Saldo& s) { s.pay(s.bank(1000), s.issued, WithinTolerance); }},
        {"paid in part in cash", [](Saldo& s) { s.pay(s.cash(400), s.issued, KeepInInvoice); }},
        {"overpaid, the rest in the payment", [](Saldo& s) { s.pay(s.bank(1200), s.issued, KeepInPayment); }},
        {"overpaid, the rest in the invoice", [](Saldo& s) { s.pay(s.bank(1200), s.issued, KeepInInvoice); }},
        {"paid short within tolerance", [](Saldo& s) { s.pay(s.bank(999.5_d), s.issued, WithinTolerance); }},
        {"a supplier paid", [](Saldo& s) { s.pay(s.bank(-600), s.received, WithinTolerance); }},
        {"euros at another rate",
         [](Saldo& s) { s.pay(s.bank(2600, {.banpl = "E2", .casplm = 100, .kurspl = 26}), s.euro, KeepInInvoice); }},
        {"euros in part",
         [](Saldo& s) { s.pay(s.bank(1040, {.banpl = "E2", .casplm = 40, .kurspl = 26}), s.euro, KeepInInvoice); }},
        {"one item for two invoices",
         [](Saldo& s) {
             // The first invoice takes 1000 and leaves 300 in the item, which is why the item is
             // read again before it pays the second one.
             const Payment item = s.bank(1300);
             s.pay(item, s.issued, KeepInPayment);
             s.pay(reread(s.books, item), s.now(s.small), WithinTolerance);
         }},
        {"paid and unpaired",
         [](Saldo& s) {
             const Payment item = s.bank(400);
             s.pay(item, s.issued, KeepInInvoice);
             s.unpair(item, s.issued);
         }},
        {"paid twice, one unpaired",
         [](Saldo& s) {
             // 1000 - 400 - 300 leaves 300. Undoing the first payment must give back its own 400
             // and no more, so 700 are open.
             const Payment first = s.bank(400), second = s.cash(300);
             s.pay(first, s.issued, KeepInInvoice);
             s.pay(second, s.now(s.issued), KeepInInvoice);
             s.unpair(first, s.issued);
         }},
        {"unpaired after the bank closed",
         [](Saldo& s) {
             const Payment item = s.bank(1000);
             s.pay(item, s.issued, WithinTolerance);
             s.closeMarch(posting::Book::Bank);
             s.unpair(item, s.issued);
         }},
        {"paired automatically",
         [](Saldo& s) {
             // The items name their invoices by number, 501 and 601; the negative amount is the
             // payment to the supplier.
             addBankItem(s.books, 1000, {.cispl = 501});
             addBankItem(s.books, -600, {.cispl = 601});
             pairAllPayments(s.books);
         }},
        {"written off in part", [](Saldo& s) { s.writeOff(s.issued, 250); }},
        {"written off whole after a part payment",
         [](Saldo& s) {
             s.pay(s.cash(400), s.issued, KeepInInvoice);
             s.writeOff(s.issued, 600);
         }},
        {"euros written off in part", [](Saldo& s) { s.writeOff(s.euro, 500, 20); }},
        {"set off",
         [](Saldo& s) {
             // Closes the supplier's 600 and leaves 400 of the customer's 1000.
             s.offset({{s.issued, 600}, {s.received, 600}});
         }},
        {"set off after a part payment",
         [](Saldo& s) {
             // The part payment leaves 500 to the supplier. The two sides differ, 300 against 500,
             // and each invoice must still agree with its own lines.
             s.pay(s.bank(-100), s.received, KeepInInvoice);
             s.offset({{s.small, 300}, {s.received, 500}});
         }},
        {"paid, unpaired after a closing and paid again",
         [](Saldo& s) {
             // The journal now holds the payment, its reversal and the second payment, and their
             // sum must count as 1000 once.
             const Payment item = s.bank(1000);
             s.pay(item, s.issued, WithinTolerance);
             s.closeMarch(posting::Book::Bank);
             s.unpair(item, s.issued);
             s.pay(reread(s.books, item), s.now(s.issued), WithinTolerance);
         }},
        {"a later invoice paid through the interim account",
         [](Saldo& s) {
             // The invoice belongs to April while the payment is made in March. 800 - 500 - 300
             // leaves nothing open.
             const Faktury april = addInvoice(s.books, {.obdfa = Period(201204), .cisfa = 503, .casfa = 800});
             s.pay(s.cash(500), april, KeepInInvoice);
             s.writeOff(april, 300);
         }},
        {"euros in part, the rest written off",
         [](Saldo& s) {
             // 40 EUR take 40 * 25 = 1000 off the invoice at its own rate, not the 1040 received,
             // so 1500 are left to write off.
             s.pay(s.bank(1040, {.banpl = "E2", .casplm = 40, .kurspl = 26}), s.euro, KeepInInvoice);
             s.writeOff(s.euro, 1500);
         }},
        {"euros set off in part, the rest paid in euros",
         [](Saldo& s) {
             // 600 crowns at 25 are 24 EUR, which leaves 76 EUR or 1900 crowns. The payment of 76
             // EUR at 26 brings 1976.
             s.offset({{s.euro, 600}, {s.received, 600}});
             s.pay(s.bank(1976, {.banpl = "E2", .casplm = 76, .kurspl = 26}), s.now(s.euro), KeepInInvoice);
         }},
        {"euros paid in crowns", [](Saldo& s) { s.pay(s.bank(1000), s.euro, KeepInInvoice); }},
        {"written off, then the payment before it unpaired",
         [](Saldo& s) {
             // The write-off closes the invoice, so undoing the payment has to open 400 again and
             // take the mark off.
             const Payment item = s.cash(400);
             s.pay(item, s.issued, KeepInInvoice);
             s.writeOff(s.issued, 600);
             s.unpair(item, s.issued);
         }},
        {"paired automatically after a part payment",
         [](Saldo& s) {
             // The item of 600 equals what is left after the part payment, not the invoice's full
             // amount.
             s.pay(s.cash(400), s.issued, KeepInInvoice);
             addBankItem(s.books, 600, {.cispl = 501});
             addBankItem(s.books, 2600, {.banpl = "E2", .cispl = 701, .casplm = 100, .kurspl = 26});
             pairAllPayments(s.books);
         }},
        {"a credit note set off against its invoice",
         [](Saldo& s) {
             // Both documents are on the customer's side, so the sign of the credit note makes the
             // set-off balance: 300 - 300 = 0.
             const Faktury credit = addInvoice(s.books, {.cisfa = 504, .casfa = -300, .cfmfa = 101});
             s.offset({{s.issued, 300}, {credit, -300}});
         }},
        {"a credit note refunded in cash",
         [](Saldo& s) {
             const Faktury credit = addInvoice(s.books, {.cisfa = 504, .casfa = -300, .cfmfa = 101});
             s.pay(s.cash(-300), credit, WithinTolerance);
         }},
        {"an advance paid and taken out of the saldo",
         [](Saldo& s) {
             // The journal check passes over advances, so this scenario rests on the mark, the
             // saldo list and the general check of the books. The advance is read again so that it
             // is retired with the payment of 200 counted.
             const Faktury advance =
                 addInvoice(s.books, {.cisfa = 505, .casfa = 500, .zalohova = true, .anufa = 32400, .cfmfa = 101});
             s.pay(s.bank(200), advance, KeepInInvoice);
             retireAdvance(s.books, s.now(advance), posting::zamkni_hkf(s.books, "F"));
         }},
        {"moved to another account, then paid and written off",
         [](Saldo& s) {
             // The new account has to be in the chart, or the reposting is refused. The payment
             // then needs the invoice as it now is, with 31110 on it; 1000 - 400 - 100 leaves 500.
             s.books.anucty.append({.aucet = 31110, .anazev = "Odběratelé - dlouhodobé"});
             repostInvoice(s.books, s.issued, 31110, posting::zamkni_hkf(s.books, "F"));
             s.pay(s.bank(400), s.now(s.issued), KeepInInvoice);
             s.writeOff(s.issued, 100);
         }},
        {"euros set off",
         [](Saldo& s) {
             s.offset({{s.euro, 600}, {s.received, 600}});
         }},
    };
    // A new Saldo for each change keeps one scenario's postings out of the next, and a failed
    // expectation does not stop the rest.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Saldo s;
        change.make(s);
        EXPECT_EQ(disagreements(s.books), QStringList());
    }
}

TEST(SaldoAgreement, APaymentUndoneAfterItsInvoiceMovedToAnotherAccountGivesTheAmountBackThere)
{
    // The open month has the payment's lines deleted, the closed one has them reversed. The amount
    // must come back to the same account either way.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "reversed in a later month" : "deleted");
        Saldo s;
        Books& books = s.books;
        books.anucty.append({.aucet = 31110, .anazev = "Odběratelé - dlouhodobé"});
        // Posts the invoice itself, so that the balance of its account can be compared with its
        // remainder.
        posting::uctfaktp(books, s.issued)
            .add(Period(201203), posting::Side::Md, {31100}, 1000)
            .add(Period(201203), posting::Side::Dal, {60200}, 1000)
            .commit(posting::zamkni_hkf(books, "F"));
        const Payment item = s.bank(400);
        s.pay(item, s.issued, Treatment::KeepInInvoice);
        // Moves the 600 left after the payment: 31100 goes 1000 - 400 - 600 = 0 and 31110 gets
        // 600.
        repostInvoice(books, s.now(s.issued), 31110, posting::zamkni_hkf(books, "F"));
        if (closed)
            s.closeMarch(posting::Book::Bank);

        s.unpair(item, s.issued);
        const std::map<int, Decimal> balances = balancesOf(books);
        // An account may be missing from the map, where at() would throw, so a missing one counts
        // as zero.
        EXPECT_EQ(balances.contains(31100) ? balances.at(31100) : Decimal(), 0);
        // The 400 must join the 600 on the new account and make 1000. Given back to 31100, they
        // would leave 400 there and 600 here.
        EXPECT_EQ(balances.at(31110), s.now(s.issued).zbyfa);
        EXPECT_EQ(faultsOf(books), noFaults);

        // Paid again, now on the account that it moved to, and undone again.
        s.pay(reread(books, item), s.now(s.issued), Treatment::KeepInInvoice);
        s.unpair(item, s.issued);
        EXPECT_EQ(balancesOf(books).at(31110), 1000);
        EXPECT_FALSE(balancesOf(books).contains(31100));
        EXPECT_EQ(faultsOf(books), noFaults);
    }
}

} // namespace
} // namespace obrix::saldo

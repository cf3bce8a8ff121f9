// A firm's everyday work in a random order, through the rules that the forms call; after every step the books must
// agree with themselves.

#include "bank/rules/entry.h"
#include "bankimport/rules/import_run.h"
#include "bankimport/rules/settings.h"
#include "bankimport/rules/store.h"
#include "cash/rules/bulk_payment.h"
#include "cash/rules/cash_entry.h"
#include "cash/rules/split_document.h"
#include "framework/data/company_settings.h"
#include "framework/formats/files.h"
#include "invoices/rules/closing.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/invoice_notes.h"
#include "invoices/rules/invoice_repair.h"
#include "invoices/rules/saldo_return.h"
#include "invoices/rules/storing.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_store.h"
#include "posting/rules/correction.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/periods.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/unpairing.h"
#include "saldo/rules/offsets.h"
#include "saldo/rules/write_off.h"
#include "support/books/checker.h"
#include "support/sample/sample_books.h"
#include "vat/rules/collection.h"

#include <random>

namespace obrix {
namespace {

using posting::Allocation;
using posting::Payment;

// The two values of an invoice's smefa. The checks below also take the sign of an open amount from
// them.
const QString customerSide = "O", supplierSide = "D";

// Does random pieces of work on one set of books. What to do, with which document and for how much
// all comes from one generator, so a seed and a number of steps repeat a run; adding or removing a
// single draw changes everything after it. Between steps it remembers just the pairings it may
// undo and its counters; the rest it reads from the books each time.
class Work {
public:
    Work(Books& books, unsigned seed) : books_(books), random_(seed) {}

    /// Does one piece of work; gives its name.
    QString step()
    {
        // The bounds rise, and each branch returns, so the distance between two bounds is the
        // weight of a piece of work: cash documents get 12 of 110, bulk payments 1. Invoices take
        // 26 to 43, of which 26 to 33 are customers' and 34 to 43 suppliers'. What is left at the
        // end, 108 and 109, goes to bank items again.
        const int dice = pick(110);
        if (dice < 12)
            return doing("cash document", [&] { cashDocument(); });
        if (dice < 18)
            return doing("euro cash document", [&] { euroCash(); });
        if (dice < 26)
            return doing("bank item", [&] { bankItem(); });
        if (dice < 44)
            return doing("invoice", [&] { invoice(dice < 34 ? customerSide : supplierSide); });
        if (dice < 58)
            return doing("bank payment", [&] { payByBank(); });
        if (dice < 64)
            return doing("cash payment", [&] { payByCash(); });
        if (dice < 68)
            return doing("undone pairing", [&] { undoPairing(); });
        if (dice < 71)
            return doing("corrected invoice", [&] { correctInvoice(); });
        if (dice < 75)
            return doing("internal document", [&] { ledgerDocument(); });
        if (dice < 78)
            return doing("deleted internal document", [&] { deleteLedgerDocument(); });
        if (dice < 82)
            return doing("write-off", [&] { writeOff(); });
        if (dice < 84)
            return doing("offset", [&] { offset(); });
        if (dice < 85)
            return doing("waiting offset", [&] { postWaitingOffset(); });
        if (dice < 88)
            return doing("return to the saldo", [&] { saldoReturn(); });
        if (dice < 92)
            return doing("credit note", [&] { creditNote(); });
        if (dice < 94)
            return doing("closing", [&] { closeMonth(); });
        if (dice < 97)
            return doing("statement file", [&] { importStatement(); });
        if (dice < 98)
            return doing("corrected posting", [&] { correctPosting(); });
        if (dice < 103)
            return doing("waiting receipt", [&] { waitingReceipt(); });
        if (dice < 106)
            return doing("paired waiting receipt", [&] { pairWaiting(); });
        if (dice < 107)
            return doing("bulk payment", [&] { bulkPayment(); });
        if (dice < 108)
            return doing("split document", [&] { splitDocument(); });
        return doing("bank item", [&] { bankItem(); });
    }

private:
    /// The work's name, and what refused it.
    static QString doing(const QString& name, const std::function<void()>& work)
    {
        // A refusal is a lawful outcome: the run goes on, and the books are checked after it just
        // as after finished work, so a refused piece must leave them in agreement too. Any other
        // exception passes through and fails the test. The message is folded into one line for the
        // report.
        try {
            work();
            return name;
        } catch (const Refusal& refusal) {
            return name + " refused: " + QString(refusal.what()).simplified();
        }
    }

    using Book = posting::Book;
    // Read from the company's row at each call, so that a closing takes effect on the very next
    // document.
    Period month(Book book) const { return posting::openPeriodOf(book)(books_.dod.row()); }
    /// A day of the book's open month: the working day when it lies there.
    QDate day(Book book) const
    {
        // Outside the open month the tenth is taken: the first day plus nine. Books may stand in
        // different months, so the one working day cannot serve them all.
        const Period open = month(book);
        return obdobi(books_.station.datum) == open ? books_.station.datum : open.firstDay().addDays(9);
    }
    static Book bookOf(const QString& side) { return side == customerSide ? Book::Customers : Book::Suppliers; }

    cash::CashEntry cashEntry(const QString& desk, cash::Kind kind)
    {
        cash::CashEntry entry = cash::CashEntry::first(books_, books_.pokl.find(Pokl::Drupo == desk).value());
        entry.kind = kind;
        entry.document.datpo = day(Book::Cash);
        return entry;
    }

    void storeWithProposal(cash::CashEntry& entry, const std::optional<Allocation>& to = {})
    {
        // The order matters: the payment is built from the recalculated row, and the proposed
        // posting from the payment. Without `to` no counter account is handed over, as for the
        // takings with VAT.
        entry.recalculate(books_);
        const Payment payment = Payment::of(entry.row());
        entry.doklad = prePostPayment(books_, payment, payment.amount, to);
        storeEntry(books_, entry);
    }

    /// A taking with VAT at either rate, or an expense.
    void cashDocument()
    {
        // One document in three is an expense of 50 to 549 crowns without VAT; the others are
        // takings with a base of 100 to 2099.
        if (pick(3) == 0) {
            cash::CashEntry expense = cashEntry("P1", cash::Kind::Universal);
            expense.document.nazpo = "Drobný nákup";
            expense.document.caspovm = 50 + pick(500);
            return storeWithProposal(expense, Allocation{50100});
        }
        cash::CashEntry taking = cashEntry("P1", cash::Kind::Tax);
        Pokladna& document = taking.document;
        document.nazpo = "Tržba";
        document.dddpo = "B6";
        const Decimal base = 100 + pick(2000);
        // Just one of the two rates is filled. fromScaled(14, 2) is 0.14, so a base of 105 gives
        // VAT of 14.70.
        if (pick(2)) {
            document.caspo1 = base;
            document.danpo1 = (base * Decimal::fromScaled(14, 2)).round(2);
        } else {
            document.caspo2 = base;
            document.danpo2 = (base * Decimal::fromScaled(20, 2)).round(2);
        }
        // The empty rate adds zero, so one sum serves both cases; base and VAT must make up the
        // amount received, here 105 + 14.70 = 119.70.
        document.caspopm = document.caspo1 + document.danpo1 + document.caspo2 + document.danpo2;
        storeWithProposal(taking);
    }

    void euroCash()
    {
        // From 10.00 to 209.99 euros.
        const Decimal amount = Decimal::fromScaled(1000 + pick(20000), 2);
        if (pick(3) == 0) {
            // A taking in euros with VAT on its crowns.
            cash::CashEntry taking = cashEntry("E1", cash::Kind::Tax);
            taking.document.nazpo = "Tržba EUR";
            taking.document.dddpo = "B6";
            taking.document.caspopm = amount;
            // The amount in crowns is needed before the VAT can be taken out of it, hence a
            // recalculation ahead of the one in storeWithProposal. 0.1667 stands for 20/120: of
            // 2515.00 crowns, 419.25 is VAT. The base is what remains, 2095.75, so that the two
            // add up to the whole without a heller lost to rounding.
            taking.recalculate(books_);
            taking.document.danpo2 = (taking.document.caspop * Decimal::fromScaled(1667, 4)).round(2);
            taking.document.caspo2 = taking.document.caspop - taking.document.danpo2;
            return storeWithProposal(taking);
        }
        cash::CashEntry entry = cashEntry("E1", cash::Kind::Universal);
        entry.document.nazpo = "Hotovost EUR";
        // Money is paid out only when the desk holds more than the amount; otherwise the same
        // amount becomes a receipt.
        if (pick(3) == 0 && entry.balanceBefore() > amount) {
            entry.document.caspovm = amount;
            return storeWithProposal(entry, Allocation{51800});
        }
        entry.document.caspopm = amount;
        storeWithProposal(entry, Allocation{60200});
    }

    void bankItem()
    {
        // One fee in three is in euros, from 1.00 to 9.99; the others are 50 to 349 crowns. The
        // minus makes them leave the account.
        const bool euro = pick(3) == 0;
        bank::BankEntry entry =
            bank::BankEntry::first(books_, books_.uctyb.find(Uctyb::Druuc == (euro ? "E1" : "B1")).value());
        entry.statement = month(Book::Bank).month();
        entry.item.datpl = day(Book::Bank);
        entry.item.adrpl = euro ? "Poplatek EUR" : "Poplatek";
        entry.item.casplm = euro ? -Decimal::fromScaled(100 + pick(900), 2) : -Decimal(50 + pick(300));
        // The conversion comes before the proposal, which posts in crowns.
        entry.convert(books_);
        entry.doklad = entry.proposal(books_, Allocation{56800});
        // The locks are a temporary of this statement, so they last until the storing has returned
        // and are gone before the step is checked.
        vstbanku(books_, entry, posting::zamkni_hkf(books_, "B"));
    }

    Afm partner(const QString& side)
    {
        // Draws from the partners of invoices already in the books, so a partner with more
        // invoices comes up more often. The books must hold at least one invoice of the side with
        // a partner, as pick needs something to choose from.
        const auto partners = books_.faktury.where(Faktury::Smefa == side && Faktury::Cfmfa > 0).rows();
        return books_.afm.find(Afm::Fcis == partners[pick(int(partners.size()))].cfmfa).value();
    }

    /// Into the side's buffer and stored from there: VAT at one rate or both, or a customer's invoice in euros.
    void invoice(const QString& side, const Decimal& sign = 1, bool creditNote = false)
    {
        const invoices::Buffer buffer = invoices::Buffer::of(books_, side);
        // Held in a variable until the method ends, so that the buffer stays open for entry from
        // the new invoice to its storing.
        const std::vector<Lock> entering = invoices::openForEntry(books_, buffer);
        invoices::BufferedInvoice invoice =
            invoices::newInvoice(books_, buffer, invoices::EntryDefaults::of(books_, buffer));
        Fakturyr& row = invoice.row;
        // Credit notes stay in crowns; of the other invoices one in four is in euros.
        const bool euro = !creditNote && pick(4) == 0;
        if (euro)
            invoices::takeType(row,
                               books_.drufakt.find(Drufakt::Drufa == (side == customerSide ? "OE" : "DE")).value());
        invoices::takePartner(row, partner(side));
        row.obdfa = row.ddobdfa = month(bookOf(side));
        row.prifa = row.duzpfa = day(bookOf(side));
        row.datfa = row.prifa.addDays(14);
        // The shared counter gives a number that no other document of this run has, so that
        // finding an invoice by its number is not ambiguous.
        row.cisfa = ++number_;
        row.ad2fa = "Zakázka " + QString::number(row.cisfa);
        row.muc = row.zucfa = true;
        if (euro) {
            // At 25.15 crowns to the euro, and 100.00 to 1099.99 euros: 100.00 euros make 2515.00
            // crowns.
            row.kursfa = Decimal::fromScaled(2515, 2);
            row.casmfa = Decimal::fromScaled(10000 + pick(100000), 2);
            row.casfa = (row.casmfa * row.kursfa).round(2);
            // Some with VAT at the standard rate on the crowns of the whole.
            if (pick(2)) {
                row.dddfa = side == customerSide ? "B6" : "A1";
                // As with the euro takings, the VAT is taken out of the whole and the base is the
                // rest, so that casfa remains their exact sum.
                row.danfa2 = (row.casfa * Decimal::fromScaled(1667, 4)).round(2);
                row.casfa2 = row.casfa - row.danfa2;
            } else {
                row.casfa0 = row.casfa;
            }
        } else {
            row.dddfa = side == customerSide ? "B6" : "A1";
            // 0 means the reduced rate alone, 1 the standard rate alone, 2 both. With `sign` -1
            // the bases turn negative, and the VAT and the total follow from them.
            const int rates = pick(3);
            if (rates != 1) {
                row.casfa1 = sign * Decimal(500 + pick(5000));
                row.danfa1 = (row.casfa1 * Decimal::fromScaled(14, 2)).round(2);
            }
            if (rates != 0) {
                row.casfa2 = sign * Decimal(500 + pick(5000));
                row.danfa2 = (row.casfa2 * Decimal::fromScaled(20, 2)).round(2);
            }
            row.casfa = row.casfa1 + row.danfa1 + row.casfa2 + row.danfa2;
        }
        if (creditNote)
            row.dobropis = static_cast<int>(invoices::CreditNote::Unverified);
        // The lines are proposed from the finished amounts, so nothing in the row may change after
        // this. The invoice then goes into the buffer, and ulozfa moves the buffer's content into
        // the books.
        invoice.lines = invoices::proposedLines(books_, row);
        invoices::saveInvoice(books_, buffer, invoice);
        invoices::ulozfa(books_, buffer, invoices::Storing::All, posting::zamkni_hkf(books_, "F"));
    }

    std::optional<Faktury> openInvoice(const Where<Faktury>& which = {})
    {
        // Advance invoices are left out, as in the checks of the saldo below. The fixed order
        // makes a seed hit the same invoice each time. Nothing found gives nullopt, and the
        // callers then let the step pass without work.
        const auto open = books_.faktury.where(which && !Faktury::Zrufa && Faktury::Zbyfa > 0 && !Faktury::Zalohova)
                              .orderBy(Faktury::Sbofa)
                              .rows();
        if (open.empty())
            return std::nullopt;
        return open[pick(int(open.size()))];
    }

    std::optional<Faktury> refundable()
    {
        // The mirror of openInvoice: a remainder below zero, left by a credit note or by paying
        // too much.
        const auto owed = books_.faktury.where(!Faktury::Zrufa && Faktury::Zbyfa < 0 && !Faktury::Zalohova)
                              .orderBy(Faktury::Sbofa)
                              .rows();
        if (owed.empty())
            return std::nullopt;
        return owed[pick(int(owed.size()))];
    }

    /// Whole, a part, or more than is open.
    Decimal paidOf(const Decimal& open)
    {
        // For 1000 open this gives 1000, or 400.00 to 890.00, or 1050 to 1249. `open` is to be
        // passed without a sign; a caller that pays money back puts the sign on afterwards.
        const int how = pick(3);
        if (how == 0)
            return open;
        if (how == 1)
            return (open * Decimal::fromScaled(40 + pick(50), 2)).round(2);
        return open + (50 + pick(200));
    }

    /// As the difference dialogs leave it: a part keeps the invoice open; what is paid over is kept by the payment,
    /// makes the invoice overpaid, or goes to the account of exchange differences.
    posting::Settlement treated(const Payment& payment, const Faktury& invoice, const Decimal& tolerance)
    {
        // A difference within the tolerance needs no decision. Otherwise 600 paid on 1000 keeps
        // 400 open on the invoice, while for 1200 paid on 1000 one of the three treatments of the
        // extra 200 is drawn. The remainder of the invoice is compared without its sign, so that a
        // refund is judged in the same way.
        posting::Settlement settlement = posting::Settlement::of(books_, payment, invoice);
        if (settlement.isWithin(tolerance))
            return settlement;
        const bool short_ = settlement.payment.remainder < settlement.invoice.remainder.abs();
        const posting::Treatment over[] = {posting::Treatment::KeepInPayment, posting::Treatment::KeepInInvoice,
                                           posting::Treatment::PostDifference};
        settlement.treat(books_, short_ ? posting::Treatment::KeepInInvoice : over[pick(3)]);
        return settlement;
    }

    void payByBank()
    {
        // Now and then what a credit note or an overpaid invoice leaves is paid back.
        const auto invoice = pick(5) == 0 ? refundable()
                             : pick(2)    ? openInvoice()
                                          : openInvoice(Faktury::Menafa != "EUR");
        if (!invoice)
            return;
        const bool euro = invoice->menafa == "EUR";
        bank::BankEntry entry =
            bank::BankEntry::first(books_, books_.uctyb.find(Uctyb::Druuc == (euro ? "E1" : "B1")).value());
        entry.statement = month(Book::Bank).month();
        entry.item.datpl = day(Book::Bank);
        entry.takeOver(books_, *invoice);
        const Decimal open = euro ? invoice->zbyfam : invoice->zbyfa;
        // Money comes in for a customer's invoice and goes out for a supplier's; a negative
        // remainder turns this round. A customer's 1000 open gives +, a supplier's 1000 gives -,
        // and a customer's credit note of -500 gives - as well, as it is paid back.
        const Decimal sign = (invoice->smefa == customerSide ? 1 : -1) * (open < 0 ? -1 : 1);
        entry.item.casplm = sign * paidOf(open.abs());
        // The number is new, so the stored item can be found by it below, when its id is needed
        // for the pairing.
        entry.item.spepl = ++number_;
        entry.convert(books_);
        entry.doklad = entry.proposal(books_, Allocation{invoice->anufa, invoice->strfa});
        // Bank payments use the tolerance dcazr, cash payments dcaza; pairWaiting keeps the same
        // distinction.
        const auto settlement = treated(Payment::of(entry.item), *invoice, books_.dod.row().dcazr);
        vstbankf(books_, entry, *invoice, settlement, posting::zamkni_hkf(books_, "BF"));
        pairings_.push_back(Paired{invoice->id, books_.platby.find(Platby::Spepl == entry.item.spepl).value().id, "B"});
    }

    void payByCash()
    {
        // Two in three are invoices in crowns with less than 20000 open; the rest are in euros and
        // go through the euro desk.
        const auto invoice = pick(3) ? openInvoice(Faktury::Menafa != "EUR" && Faktury::Zbyfa < 20000)
                                     : openInvoice(Faktury::Menafa == "EUR");
        if (!invoice)
            return;
        const bool euro = invoice->menafa == "EUR";
        cash::CashEntry payment = cashEntry(euro ? "E1" : "P1", cash::Kind::InvoicePayment);
        // The number in the text makes it unique, as the document is looked up by this text after
        // storing.
        payment.document.nazpo = "Úhrada " + QString::number(++number_);
        payment.document.cfmpo = invoice->cfmfa;
        payment.document.cispo = invoice->cisfa;
        (invoice->smefa == customerSide ? payment.document.caspopm : payment.document.caspovm) =
            paidOf(euro ? invoice->zbyfam : invoice->zbyfa);
        payment.recalculate(books_);
        // Taken after the recalculation, so that the proposal and the settlement work from the
        // same final amounts.
        const Payment paid = Payment::of(payment.row());
        payment.doklad = prePostPayment(books_, paid, paid.amount, Allocation{invoice->anufa, invoice->strfa});
        const auto settlement = treated(paid, *invoice, books_.dod.row().dcaza);
        vstpoklf(books_, payment, *invoice, settlement, posting::zamkni_hkf(books_, "PF"));
        pairings_.push_back(
            Paired{invoice->id, books_.pokladna.find(Pokladna::Nazpo == payment.document.nazpo).value().id, "P"});
    }

    /// A statement file of the main account, that pays an open invoice in crowns, part of one, and brings a fee.
    void importStatement()
    {
        // Up to two payments and a fee. The first item pays its invoice whole, the second half of
        // its own. The two draws are independent, so both may fall on the same invoice, which is
        // then paid beyond what is open. With no open invoice the statement holds the fee alone.
        std::vector<test::StatementItem> items;
        for (int item = 0; item < 2; ++item)
            if (const auto invoice = openInvoice(Faktury::Menafa != "EUR")) {
                // Receipts from customers are positive, payments to suppliers negative; only the
                // latter carry the partner's account.
                const Decimal sign = invoice->smefa == customerSide ? 1 : -1;
                items.push_back(
                    {sign * (item == 0 ? invoice->zbyfa : (invoice->zbyfa * Decimal::fromScaled(50, 2)).round(2)),
                     invoice->cisfa, invoice->smefa == customerSide ? QString() : invoice->uctfa, "Platba"});
            }
        items.push_back({-Decimal(10 + pick(90)), 0, {}, "Poplatek"});
        const QString path = books_.station.path("VYPISY/VYPIS.GPC");
        // The file is written anew at the same path for each import, but the number of the
        // statement rises, so that no two statements look alike.
        formats::writeBytes(path, test::statementFile(books_, ++statement_, day(Book::Bank), items));
        const Nastimp setting = books_.nastimp.find(Nastimp::Typimp == bankimport::bankImport).value();
        bankimport::Staging staging;
        // Nobody sits at a dialog here: the first callback accepts the proposed amount as it is,
        // and the second turns a message of the import into a Refusal, which `doing` reports as
        // refused work.
        bankimport::readStatement(
            staging, setting.druhimp, path, 0, bankimport::bankSetting(books_, setting.druhimp),
            [](const QString&, QDate, Decimal proposed) { return proposed; },
            [&](const QString& text, bool) { throw Refusal(text); });
        // Both sets of locks are named variables, so they last until the statement is stored. As
        // temporaries they would be released before storeStatement begins.
        const posting::PostingLocks locks = posting::zamkni_hkf(books_, "BF");
        const std::vector<Lock> accounts = bankimport::lockAccounts(books_, staging.items);
        bankimport::storeStatement(books_, staging.items, locks);
    }

    /// A receipt whose invoice the bookkeeper finds later: stored without a posting, then paired by hand.
    void waitingReceipt()
    {
        // Customers' invoices in crowns only, since pairWaiting looks for the invoice on the
        // customers' side and the receipts go to the crown desk and the crown account.
        const auto invoice = openInvoice(Faktury::Menafa != "EUR" && Faktury::Smefa == customerSide);
        if (!invoice)
            return;
        const bool byCash = pick(2);
        if (byCash) {
            cash::CashEntry receipt = cashEntry("P1", cash::Kind::InvoicePayment);
            // The text begins with the word by which pairWaiting finds the receipt again; the
            // invoice number goes along as the symbol.
            receipt.document.nazpo = "Čeká " + QString::number(++number_);
            receipt.document.cfmpo = invoice->cfmfa;
            receipt.document.cispo = invoice->cisfa;
            receipt.document.caspopm = paidOf(invoice->zbyfa);
            // Some as a tax document of its own, with the VAT of the whole.
            if (pick(2)) {
                receipt.kind = cash::Kind::Tax;
                receipt.document.dddpo = "B6";
                receipt.document.danpo2 = (receipt.document.caspopm * Decimal::fromScaled(1667, 4)).round(2);
                receipt.document.caspo2 = receipt.document.caspopm - receipt.document.danpo2;
            }
            // Comes after the change of kind and the VAT, as the stored row must reflect both. No
            // posting is proposed, so the receipt moves the desk while the journal stays as it
            // was.
            receipt.recalculate(books_);
            storeEntry(books_, receipt);
            return;
        }
        bank::BankEntry entry = bank::BankEntry::first(books_, books_.uctyb.find(Uctyb::Druuc == "B1").value());
        entry.statement = month(Book::Bank).month();
        entry.item.datpl = day(Book::Bank);
        entry.item.adrpl = "Čeká";
        entry.item.cispl = invoice->cisfa;
        entry.item.casplm = paidOf(invoice->zbyfa);
        entry.convert(books_);
        // entry.doklad is left empty, so the item moves the bank account without lines in the
        // journal; the check of the accounts counts it as unposted.
        vstbanku(books_, entry, posting::zamkni_hkf(books_, "B"));
    }

    void pairWaiting()
    {
        // Bank items and cash documents are gathered into one list of payments, so that a single
        // draw covers both books.
        std::vector<Payment> waiting;
        for (const Platby& item : books_.platby.where(Platby::Adrpl == "Čeká" && !Platby::Zrupl).rows())
            waiting.push_back(Payment::of(item));
        for (const Pokladna& document :
             books_.pokladna.where(startsWith(Pokladna::Nazpo, "Čeká") && !Pokladna::Zrupo).rows())
            waiting.push_back(Payment::of(document));
        if (waiting.empty())
            return;
        const Payment payment = waiting[std::size_t(pick(int(waiting.size())))];
        // The invoice may have been settled or given another number since the receipt was stored.
        // Then nothing is found, and the receipt goes on waiting.
        const auto invoice =
            books_.faktury.find(Faktury::Smefa == customerSide && Faktury::Cisfa == payment.symbol && !Faktury::Zrufa);
        if (!invoice)
            return;
        const posting::Settlement settlement =
            treated(payment, *invoice, payment.book == Book::Cash ? books_.dod.row().dcaza : books_.dod.row().dcazr);
        // The book of the payment decides the tolerance, the locks and the letter under which the
        // pairing is remembered; all three must fit the same book.
        posting::settle(books_, payment, *invoice, settlement, posting::deferredPeriod(books_, payment),
                        posting::zamkni_hkf(books_, payment.book == Book::Cash ? "PF" : "BF"));
        pairings_.push_back(Paired{invoice->id, payment.id, payment.book == Book::Cash ? "P" : "B"});
    }

    /// A driver brings the cash for a few issued invoices on one run of rows.
    void bulkPayment()
    {
        cash::CashEntry bulk = cashEntry("P1", cash::Kind::Bulk);
        bulk.document.naz2po = "Řidič";
        // An invoice may stand on the document only once. A second draw of the same one is dropped
        // rather than repeated, so there are at most three lines and sometimes fewer.
        std::set<qint64> taken;
        for (int line = 0; line < 3; ++line) {
            const auto invoice = openInvoice(Faktury::Smefa == customerSide && Faktury::Menafa != "EUR");
            if (!invoice || !taken.insert(invoice->cisfa).second)
                continue;
            cash::Doklph& row = bulk.doklph.emplace_back(cash::Doklph{.cisfa = invoice->cisfa});
            // Fills the line from its invoice, including the amount paid, which is why the cut to
            // 60 % comes after it: 1234.50 becomes 740.70.
            cash::linkInvoice(books_, row, bulk.doklph, int(bulk.doklph.size()) - 1);
            if (pick(2))
                row.uhrada = (row.uhrada * Decimal::fromScaled(60, 2)).round(1);
        }
        if (bulk.doklph.empty())
            return;
        // The head of the document takes its amount from the lines, so they must be complete by
        // now.
        bulk.takeAmountFromLines(books_);
        storeEntry(books_, bulk);
    }

    /// A customer pays an invoice and buys offcuts on one receipt, split into its lines.
    void splitDocument()
    {
        const auto invoice = openInvoice(Faktury::Smefa == customerSide && Faktury::Menafa != "EUR");
        if (!invoice)
            return;
        cash::CashEntry split = cashEntry("P1", cash::Kind::Split);
        cash::Doklpr payment{.cispo = invoice->cisfa, .typpo = "F"};
        cash::linkInvoice(books_, payment);
        // The sale is reckoned from its base: 250 gives VAT of 50 and 300 received.
        const Decimal base = 100 + pick(1000);
        split.doklpr = {payment,
                        {.caspop = base + base * Decimal::fromScaled(20, 2),
                         .nazpo = "Prodej odřezků",
                         .typpo = "D",
                         .dddpo = "B6",
                         .caspo2 = base,
                         .danpo2 = base * Decimal::fromScaled(20, 2),
                         .ucet = 60200}};
        // The lines are numbered and summed before the recalculation, so that the head carries
        // exactly what its two lines make up.
        cash::renumber(split.doklpr);
        split.document.nazpo = payment.nazpo;
        split.document.cfmpo = payment.cfmpo;
        split.document.caspopm = cash::totalOf(split.doklpr);
        split.recalculate(books_);
        // A split document needs later splitting allowed, which bulk payments do not have.
        books_.dod.edit([](Dod& company) { company.pd_roz = true; });
        // The setting must go back on both ways out, or the bulk payments of later steps would run
        // with it. The refusal is thrown on, so that `doing` can still name it.
        try {
            storeEntry(books_, split);
        } catch (const Refusal&) {
            books_.dod.edit([](Dod& company) { company.pd_roz = false; });
            throw;
        }
        books_.dod.edit([](Dod& company) { company.pd_roz = false; });
    }

    void undoPairing()
    {
        if (pairings_.empty())
            return;
        const std::size_t which = std::size_t(pick(int(pairings_.size())));
        // A copy, since the entry is erased before its ids are used. It is erased even if the
        // unpairing is then refused, so a pairing is tried once only. Payments from statement
        // files and bulk payments are not on this list.
        const auto [invoiceId, paymentId, kind] = pairings_[which];
        pairings_.erase(pairings_.begin() + std::ptrdiff_t(which));
        posting::unpair(books_, posting::findPairing(books_, invoiceId, paymentId, kind));
    }

    void correctInvoice()
    {
        const auto invoice = openInvoice();
        if (!invoice)
            return;
        // The invoice is read again under the lock: the repair is stored against this state, not
        // against the one from the search, which was read without a lock.
        const Lock held = books_.faktury.lockRecord(invoice->recno);
        const Faktury stored = books_.faktury.read(invoice->recno);
        Faktury repaired = invoices::repairCopyOf(stored);
        repaired.ad2fa = "Opraveno " + QString::number(pick(1000));
        repaired.datfa = stored.datfa.addDays(7);
        // The receivable or the payable moves to the other analytic account of its side.
        const int side = stored.smefa == customerSide ? 31100 : 32100;
        if (pick(2) && stored.anufa / 10 * 10 == side)
            repaired.anufa = stored.anufa == side ? side + 10 : side;
        if (pick(3) == 0)
            repaired.cisfa = ++number_;
        invoices::storeRepair(books_, stored, repaired);
    }

    /// The revenue of an issued invoice goes half to goods and half to services.
    void correctPosting()
    {
        const auto invoice = openInvoice(Faktury::Smefa == customerSide);
        if (!invoice)
            return;
        const posting::CorrectedDocument document = posting::CorrectedDocument::of(books_, *invoice);
        // Corrects the first group that is not locked and has a line on 60200 in DAL, then
        // returns. Groups without such a line are passed over unsaved.
        for (const posting::LineGroup& group : posting::groupsOf(books_, document)) {
            posting::Correction correction = posting::loadGroup(books_, document, group);
            if (correction.isLocked)
                continue;
            std::vector<Doklad> added;
            for (Doklad& row : correction.rows)
                if (!row.zamk && row.ucet == 60200 && !row.dal.isZero()) {
                    // What is taken off the old line is exactly what the new one gets, so the sum
                    // is kept even when half a heller is rounded. The new lines wait in a list of
                    // their own, because adding to the rows inside the loop would upset the loop.
                    const Decimal half = (row.dal * Decimal::fromScaled(50, 2)).round(2);
                    row.dal -= half;
                    added.push_back({.ucet = 60400, .dal = half, .pozn = "Služby"});
                }
            if (added.empty())
                continue;
            correction.rows.insert(correction.rows.end(), added.begin(), added.end());
            // False means that the group was not saved. It is turned into a refusal, so that the
            // step is not reported as done.
            if (!posting::saveGroup(books_, document, group, correction))
                throw Refusal("the lines changed meanwhile");
            return;
        }
    }

    void ledgerDocument()
    {
        const Decimal amount = 100 + pick(3000);
        // The ledger has its own open month, dobdu, apart from the four books that `month` knows;
        // the document is dated on its tenth day. MD and DAL get the same amount, so the document
        // balances by itself.
        const QDate day = books_.dod.row().dobdu.firstDay().addDays(9);
        ledger::storeDocument(books_,
                              {.druh = "OD",
                               .dat = day,
                               .datuskut = day,
                               .obdobi = books_.dod.row().dobdu,
                               .pozn = "Přeúčtování",
                               .zauct = 1,
                               .odpoved = 1},
                              {{.ucet = 51800, .md = amount}, {.ucet = 32500, .dal = amount}});
    }

    void deleteLedgerDocument()
    {
        // Finds the documents of ledgerDocument by their text, in the open month only, so that
        // nothing is taken out of a closed one.
        const auto documents =
            books_.idoklady.where(Idoklady::Pozn == "Přeúčtování" && Idoklady::Obdobi == books_.dod.row().dobdu).rows();
        if (documents.empty())
            return;
        ledger::deleteDocument(books_, documents[pick(int(documents.size()))]);
    }

    void writeOff()
    {
        const auto invoice = openInvoice();
        if (!invoice)
            return;
        const bool whole = pick(2);
        // Either all that is open or 30 % of it: of 1000, 300.00.
        const Decimal part = whole ? invoice->zbyfa : (invoice->zbyfa * Decimal::fromScaled(30, 2)).round(2);
        // An invoice in euros is written off by the same share in both currencies, so that a whole
        // write-off leaves neither crowns nor euros open. For the others the two amounts are one.
        const Decimal currencyPart = invoice->menafa != "EUR" ? part
                                     : whole                  ? invoice->zbyfam
                                                              : (invoice->zbyfam * Decimal::fromScaled(30, 2)).round(2);
        saldo::writeOff(books_, *invoice, part, currencyPart, saldo::writeOffLines(books_, *invoice, part, 54600),
                        posting::zamkni_hkf(books_, "F"));
    }

    /// What a partner who both buys and sells owes and is owed is set off.
    void offset()
    {
        const qint64 partner = 101;
        // The same partner is passed twice, as the first and the second party. Fewer than two
        // lines leave nothing to set against each other.
        std::vector<saldo::OffsetLine> lines = saldo::offsetCandidates(books_, partner, partner);
        if (lines.size() < 2)
            return;
        // All the lines are chosen before any is balanced, because the difference is reckoned over
        // the whole list.
        for (saldo::OffsetLine& line : lines)
            line.vyberfa = true;
        // The difference is asked for anew at each line: what one line cannot take up is left to
        // the next, and once it is zero the remaining lines stay as they are.
        for (saldo::OffsetLine& line : lines)
            if (const Decimal difference = saldo::offsetDifference(lines); !difference.isZero())
                saldo::balanceLine(line, difference);
        // `this->` is needed because the variable has the name of the method and hides it from its
        // own initializer.
        const QDate day = this->day(Book::Customers);
        const Zapocty stored = saldo::storeOffset(
            books_, {.date = day, .asOf = day, .first = partner, .second = partner, .title = "Zápočet"}, lines,
            posting::zamkni_hkf(books_, "F"));
        // One offset in four is deleted straight after storing, which must bring the books back
        // into agreement.
        if (pick(4) == 0)
            return saldo::deleteOffset(books_, books_.zapocty.read(stored.recno), posting::zamkni_hkf(books_, "F"));
        saldo::agreeOffset(books_, stored);
        // An agreed offset may wait for its posting while its invoices are paid.
        if (pick(3) == 0)
            return;
        // Read again, because `stored` is the copy from before the offset was agreed.
        postOffset(books_.zapocty.read(stored.recno));
    }

    void postOffset(const Zapocty& offset)
    {
        saldo::postOffset(
            books_, offset,
            {.date = day(Book::Customers), .counter = {39500}, .mark = QString("ZAP%1").arg(offset.zcislo)},
            posting::zamkni_hkf(books_, "F"));
    }

    void postWaitingOffset()
    {
        // Posts the first agreed offset that still waits and returns, so one step posts one at
        // most. An offset that is not agreed is passed over.
        for (const Zapocty& offset : books_.zapocty.where(!Zapocty::Zuct).rows())
            if (offset.zsou)
                return postOffset(offset);
    }

    void saldoReturn()
    {
        auto paid = books_.faktury.where(!Faktury::Zalohova && Faktury::Casfa > 0).rows();
        // Keeps invoices on which something has been paid: 1000 with 400 open stays, 1000 with
        // 1000 open goes. Overpaid ones stay too, as their remainder is below zero.
        std::erase_if(paid, [](const Faktury& invoice) { return invoice.zbyfa >= invoice.casfa; });
        if (paid.empty())
            return;
        const Faktury invoice = paid[pick(int(paid.size()))];
        invoices::SaldoReturn back = invoices::SaldoReturn::proposedFor(invoice);
        back.counter = {54800};
        invoices::returnToSaldo(books_, invoice, back, posting::zamkni_hkf(books_, "F"));
    }

    void creditNote()
    {
        invoice(customerSide, -1, true);
        // The new note is stored unverified and verified in a second move. The search takes in all
        // customers' notes marked 1, so one that an earlier refused step left behind gets its turn
        // here.
        const auto notes = books_.faktury.where(Faktury::Smefa == customerSide && Faktury::Dobropis == 1).rows();
        for (const Faktury& note : notes)
            invoices::storeCreditNote(books_, note,
                                      {invoices::CreditNote::Verified, day(Book::Customers), month(Book::Customers)});
    }

    /// The open month of one book, or of all four, and the work goes on in the next; books may stand a month apart.
    void closeMonth()
    {
        std::vector<Book> closing(std::begin(posting::allBooks), std::end(posting::allBooks));
        Period earliest = month(Book::Cash);
        for (const Book book : closing)
            earliest = std::min(earliest, month(book));
        // Half the time only the books furthest behind are closed, so that they catch up: with
        // cash in April and the others in March, cash drops out. The book with the earliest month
        // always remains, so the list cannot become empty before the next draw.
        if (pick(2))
            std::erase_if(closing, [&](Book book) { return month(book) > earliest; });
        if (pick(2))
            closing = {closing[std::size_t(pick(int(closing.size())))]};
        for (const Book book : closing) {
            // Read in the loop, just before each closing, as is the company's row for the invoice
            // books, since the closings before it may have moved the periods.
            const Period open = month(book);
            if (book == Book::Cash || book == Book::Bank)
                posting::closePayments(books_, book, open, {});
            else
                invoices::closeInvoiceBook(books_, book, posting::lowestPeriod(books_.dod.row()), {},
                                           posting::zamkni_hkf(books_, "F"));
            // Done after each book rather than once at the end, because a refusal of a later book
            // would skip it and leave the settings behind the books already closed.
            loadCompanySettings(books_);
        }
        Period latest;
        for (const Book book : posting::allBooks)
            latest = std::max(latest, month(book));
        // The working day follows the book that is furthest ahead; for books that stay behind,
        // `day` falls back to the tenth of their own month.
        books_.station.datum = latest.firstDay().addDays(9);
    }

    // A number from 0 to below - 1. `below` must be at least 1, as there is no range otherwise;
    // this is why the methods above return on an empty list first.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    // The ids of both sides and the letter of the payment's book, "B" for bank and "P" for cash,
    // as findPairing needs them.
    struct Paired {
        QString invoice, payment, kind;
    };

    Books& books_;
    std::mt19937 random_;
    std::vector<Paired> pairings_;
    // One counter for invoice numbers, bank items and the texts of cash documents. It is raised
    // before use, so the first number is 9000001.
    qint64 number_ = 9000000;
    int statement_ = 100;
};

/// MD less DAL by account, of the journal and the ledger together.
std::map<int, Decimal> accountBalances(Books& books)
{
    // MD counts as plus, DAL as minus. An account without lines is absent from the result, so a
    // caller has to treat a missing one as zero.
    std::map<int, Decimal> balances;
    for (const Hlaknif& line : books.hlaknif.rows())
        balances[line.ucet] += line.md - line.dal;
    for (const Kniha& line : books.kniha.rows())
        balances[line.ucet] += line.md - line.dal;
    return balances;
}

/// A cash tax document whose VAT the return counts while the journal has none: one not posted yet (or no more, once an
/// unpairing in a closed month reversed its lines), or carried on the suspense account by a closing, whose posting
/// will bring it, and one paired with an ordinary invoice, which keeps its VAT in the return without a VAT line.
bool isVatLeftToItsPosting(Books& books, const vat::Dane& row)
{
    if (row.sme != "P")
        return false;
    // The row of the return is matched to its cash document by desk, number and period, and by
    // direction: output VAT needs an amount received, input VAT an amount paid out. Without a
    // match the row is counted, and so has to be found on the accounts.
    const auto document = books.pokladna.find(Pokladna::Oznpo == row.dru && Pokladna::Cvupo == row.sbo &&
                                              Pokladna::Typpo == "D" && Pokladna::Obdpo == row.obd_uc &&
                                              (row.np == "P" ? Pokladna::Caspop != 0 : Pokladna::Caspov != 0));
    if (!document)
        return false;
    const auto lines = books.hlaknif.where(Hlaknif::Did == document->id);
    // The sum covers two cases at once: a document without lines, and one whose lines were
    // reversed, where MD adds up to zero.
    return lines.sum(Hlaknif::Md).isZero() || document->stapo ||
           books.plafa.where(Plafa::Zidpl == document->id).exists();
}

/// What must hold whatever was done before; one line for each disagreement.
QStringList disagreements(Books& books)
{
    // Gathers everything instead of stopping at the first fault, as several disagreements together
    // tell more about the cause. An empty list means that the books agree.
    QStringList found = test::faultsOf(books);
    const auto say = [&](const QString& text) { found << text; };

    Decimal debits, credits;
    // Each document of the journal must balance by itself. The totals further down would miss two
    // documents that are off by the same amount in opposite directions.
    std::map<QString, Decimal> byDocument;
    for (const Hlaknif& line : books.hlaknif.rows()) {
        debits += line.md;
        credits += line.dal;
        byDocument[line.dtyp + line.did] += line.md - line.dal;
    }
    for (const auto& [document, difference] : byDocument)
        if (!difference.isZero())
            say(QString("document %1 is off by %2").arg(document, difference.toString()));
    for (const Kniha& line : books.kniha.rows()) {
        debits += line.md;
        credits += line.dal;
    }
    if (debits != credits)
        say(QString("debits %1, credits %2").arg(debits.toString(), credits.toString()));

    const std::map<int, Decimal> balances = accountBalances(books);
    // Gives zero for an account without lines; the map is const, so a plain index is not possible.
    const auto balanceOf = [&](int account) { return balances.contains(account) ? balances.at(account) : Decimal(); };
    for (const Pokl& desk : books.pokl.rows()) {
        // A document that is not posted, or whose posting a closed period's unpairing reversed, moves the desk alone.
        // A split document moves the desk by its header and is posted by its lines.
        Decimal unposted, currency;
        for (const Pokladna& document : books.pokladna.where(Pokladna::Oznpo == desk.drupo).rows()) {
            // A receipt of 500 with 500 posted to the desk's account adds nothing to `unposted`,
            // one without lines adds 500. Of a split document the head, with an empty idh, adds
            // its amount, and the rows with an idh take off what they posted; head 300 and rows
            // 300 make zero.
            const auto lines = books.hlaknif.where(Hlaknif::Did == document.id && Hlaknif::Ucet == desk.uctpo);
            if (document.idh.isEmpty()) {
                unposted += document.caspop - document.caspov;
                currency += document.caspopm - document.caspovm;
            }
            unposted -= lines.sum(Hlaknif::Md) - lines.sum(Hlaknif::Dal);
        }
        if (desk.zustpo != balanceOf(desk.uctpo) + unposted)
            say(QString("desk %1 holds %2, its account %3")
                    .arg(desk.drupo, desk.zustpo.toString(), balanceOf(desk.uctpo).toString()));
        // Only desks in a foreign currency are checked here. The sum starts from zero, so such a
        // desk must begin without money, as E1 does in SetUp.
        if (desk.cizmpo && desk.zustmpo != currency)
            say(QString("desk %1 holds %2 %3, its documents %4")
                    .arg(desk.drupo, desk.zustmpo.toString(), desk.menapo, currency.toString()));
    }
    for (const Uctyb& account : books.uctyb.rows()) {
        // Unlike a desk, an account brings its opening amount in the currency, so the sum starts
        // from that.
        Decimal unposted, currency = account.poc_rokm;
        for (const Platby& item : books.platby.where(Platby::Banpl == account.druuc).rows()) {
            const auto lines = books.hlaknif.where(Hlaknif::Did == item.id && Hlaknif::Ucet == account.uctuc);
            unposted += item.caspl - lines.sum(Hlaknif::Md) + lines.sum(Hlaknif::Dal);
            currency += item.casplm;
        }
        if (account.zustuc != balanceOf(account.uctuc) + unposted)
            say(QString("bank %1 holds %2, its account %3")
                    .arg(account.druuc, account.zustuc.toString(), balanceOf(account.uctuc).toString()));
        if (account.cizmuc && account.zustmuc != currency)
            say(QString("bank %1 holds %2 %3, its items %4")
                    .arg(account.druuc, account.zustmuc.toString(), account.menauc, currency.toString()));
    }

    // Each partner's saldo on each of its invoices' accounts: what the journal left there on lines of its invoices.
    std::map<QString, Faktury> invoices;
    std::map<std::pair<qint64, int>, Decimal> open, saldo;
    for (const Faktury& invoice : books.faktury.where(!Faktury::Zalohova).rows()) {
        invoices[invoice.id] = invoice;
        // Suppliers' invoices count as minus to match MD less DAL: 5000 owed to a supplier is
        // -5000 on its account. The key holds the partner and the account, so an invoice moved to
        // another account must take its saldo along.
        open[{invoice.cfmfa, invoice.anufa}] += invoice.smefa == customerSide ? invoice.zbyfa : -invoice.zbyfa;
    }
    // Takes a line only if its id is that of a known invoice and it stands on that invoice's own
    // account; the revenue, VAT and bank lines of the same document fall away here.
    const auto add = [&](const QString& id, int account, const Decimal& amount) {
        if (const auto found = invoices.find(id); found != invoices.end() && found->second.anufa == account)
            saldo[{found->second.cfmfa, account}] += amount;
    };
    for (const Hlaknif& line : books.hlaknif.rows())
        add(line.sid.isEmpty() ? line.did : line.sid, line.ucet, line.md - line.dal);
    // And nothing else stands on those accounts.
    std::map<int, Decimal> openOnAccount;
    // Lines that `add` dropped although they stand on these accounts show up here, as the balance
    // counts every line and not just those tied to an invoice.
    for (const auto& [key, amount] : open)
        openOnAccount[key.second] += amount;
    for (const auto& [account, amount] : openOnAccount)
        if (balanceOf(account) != amount)
            say(QString("account %1: open %2, balance %3")
                    .arg(account)
                    .arg(amount.toString(), balanceOf(account).toString()));
    for (const auto& [key, amount] : open)
        if (saldo[key] != amount)
            say(QString("partner %1 on %2: open %3, saldo %4")
                    .arg(key.first)
                    .arg(key.second)
                    .arg(amount.toString(), saldo[key].toString()));

    // The VAT that each month's return counts, against the turnover of the VAT accounts.
    std::map<Period, Decimal> counted, posted;
    const Period first(201201), last = books.dod.row().dobdp;
    const vat::Kinds kinds(books);
    // Each month is asked for separately, since a document counted in the wrong month would vanish
    // in a sum over the year.
    for (Period month = first; month <= last; month = month.next()) {
        for (const vat::Dane& row :
             vat::documentList(kinds, vat::doklady(books, {month, month}, vat::ReturnKind::Regular).onReturn))
            if (!isVatLeftToItsPosting(books, row))
                counted[month] += row.np == "P" ? row.dan : -row.dan;
    }
    // Output VAT stands in DAL and input VAT in MD, hence the turned sign: sales with 400 and
    // purchases with 150 make 250 here and in the return alike.
    for (const Hlaknif& line : books.hlaknif.where(between(Hlaknif::Ucet, 34300, 34399)).rows())
        posted[line.obdobi] += line.dal - line.md;
    for (const Kniha& line : books.kniha.where(between(Kniha::Ucet, 34300, 34399)).rows())
        posted[line.obdobi] += line.dal - line.md;
    // A month missing from either map reads as zero, so VAT that only one side knows is reported
    // too.
    for (Period month = first; month <= last; month = month.next())
        if (counted[month] != posted[month])
            say(QString("VAT of %1: return %2, accounts %3")
                    .arg(month.toString(), counted[month].toString(), posted[month].toString()));

    // A row that names a user or a station is a lock in use. No work is under way during a check,
    // so one that remains was left behind by a step.
    if (const qint64 held = books.use<ZqLock>("ZQ_LOCK").where(ZqLock::Uzivatel != 0 || ZqLock::Stanice != "").count();
        held > 0)
        say(QString("%1 locks are held").arg(held));
    return found;
}

// A company with one month of the sample year, kept small because all the books are read again
// after each step. SetUp adds what the sample lacks for this work: a euro desk, a type for
// suppliers' invoices in euros, and second accounts for receivables and payables.
struct BooksAgree : testing::Test, test::Company {
    void SetUp() override
    {
        test::writeSampleYear(books, {.months = 1, .invoices = 2, .takings = 1});
        books.transaction([&] {
            books.anucty.append({.aucet = 21130, .anazev = "Pokladna EUR"});
            books.anucty.append({.aucet = 31110, .anazev = "Odběratelé - zakázky"});
            books.anucty.append({.aucet = 32110, .anazev = "Dodavatelé - zakázky"});
            books.drufakt.append({.drufa = "DE",
                                  .nazfa = "Dodavatelské v EUR",
                                  .uctfa = 32100,
                                  .smefa = supplierSide,
                                  .prefa = 50100,
                                  .cizmfa = true,
                                  .menafa = "EUR"});
            // Its VAT accounts 34310 and 34320 lie in the range that is compared with the return.
            // The desk opens in the month of the company's cash book, so that both start level.
            books.pokl.append({.drupo = "E1",
                               .nazpo = "Pokladna EUR",
                               .uctpo = 21130,
                               .ud1pop = 34310,
                               .ud2pop = 34320,
                               .ud1pov = 34310,
                               .ud2pov = 34320,
                               .prepop = 60200,
                               .prepov = 50100,
                               .stapop = 39510,
                               .stapov = 39520,
                               .cizmpo = true,
                               .menapo = "EUR",
                               .obdjp = books.dod.row().dobdp});
        });
        // The euro types post their VAT where the crown types of their side do.
        for (const auto& [euro, crowns] : {std::pair("OE", "OF"), std::pair("DE", "DF")}) {
            const Drufakt own = books.drufakt.find(Drufakt::Drufa == crowns).value();
            books.drufakt.where(Drufakt::Drufa == euro).edit([&](Drufakt& type) {
                type.ud1fa = own.ud1fa;
                type.ud2fa = own.ud2fa;
                type.ud1fap = own.ud1fap;
                type.ud2fap = own.ud2fap;
            });
        }
        loadCompanySettings(books);
    }

    // A second workstation over the same company, so that locks are tested from outside the
    // station that does the work.
    test::Workstation other{*this};

    /// What another station finds held: a table that it cannot lock whole.
    QStringList heldTables()
    {
        QStringList held;
        // Waits zero milliseconds, so a held table is reported at once. A lock that succeeds ends
        // with the try block, and the test itself holds nothing when the next table or step comes.
        const auto tryLock = [&](AnyTable& table, const char* name) {
            try {
                const Lock whole = table.lockTable(std::chrono::milliseconds(0));
            } catch (const Refusal&) {
                held << QString("%1 is held").arg(name);
            }
        };
        tryLock(other.books.faktury, "FAKTURY");
        tryLock(other.books.pokladna, "POKLADNA");
        tryLock(other.books.platby, "PLATBY");
        tryLock(other.books.pokl, "POKL");
        tryLock(other.books.uctyb, "UCTYB");
        tryLock(other.books.hlaknif, "HLAKNIF");
        tryLock(other.books.zapocty, "ZAPOCTY");
        tryLock(other.books.dod, "DOD");
        return held;
    }

    void run(unsigned seed, int steps)
    {
        // Checked once before any work, so that a fault of the sample year is not blamed on the
        // first step.
        ASSERT_EQ(disagreements(books), test::noFaults) << "before the work";
        Work work(books, seed);
        for (int step = 1; step <= steps; ++step) {
            const QString done = work.step();
            // The run stops at the first step that breaks something, because all later ones would
            // build on broken books. The seed, the step and the name of the work are enough to
            // find the place again.
            const QStringList found = disagreements(books) + heldTables();
            ASSERT_EQ(found, test::noFaults) << "seed " << seed << ", step " << step << ": " << done.toStdString();
        }
    }
};

TEST_F(BooksAgree, WhateverTheOrderOfWork)
{
    // A fixed seed, so that each run does the same work and a failure can be repeated.
    run(20121, 300);
}

TEST_F(BooksAgree, WhateverTheOrderOfWorkOfAnotherSeed)
{
    // Without the variable the test is skipped. A text that is no number gives seed 0, since
    // toUInt returns 0 on failure.
    const QByteArray seed = qgetenv("OBRIX_BOOKS_SEED");
    if (seed.isEmpty())
        GTEST_SKIP() << "OBRIX_BOOKS_SEED chooses the seed";
    run(seed.toUInt(), 600);
}

} // namespace
} // namespace obrix

/*
 * Pairs a payment with an invoice by hand, and undoes such a pairing. pairByHand() locks and
 * rereads the payment, lets the user pick an invoice, checks the periods, has decidePairing()
 * settle what becomes of a difference, and then posts in one transaction. Giving up at the picker,
 * the period check or the decision leaves before anything is posted. rozparovat() takes the way
 * back: it finds the pairing, asks, undoes it and warns if an amount in foreign currency was not
 * corrected.
 */
#include "posting/forms/pairing.h"

#include "framework/ui/messages.h"
#include "posting/forms/difference_dialogs.h"
#include "posting/rules/chosen_invoice.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"
#include "posting/rules/unpairing.h"

namespace obrix::posting {

namespace {

bool wantsToOverpay(Books& books, Book book)
{
    return books.zq.jistota(book == Book::Cash
                                ? "Přeplatit vybranou fakturu ?#Pokud zvolíte 'Zrušit' zbytek zůstane v pokladně."
                                : "Přeplatit vybranou fakturu ?#Pokud zvolíte 'Zrušit' zbytek zůstane v bance.",
                            true);
}

// Returns normally just when the user agrees. A "no" becomes a Refusal, which keeps rozparovat()
// from reaching unpair(). The notice about a closed period comes first, so that the user knows of
// the entry with a minus before answering.
void confirmUndo(Books& books, const Pairing& pairing)
{
    const Payment& payment = pairing.payment;
    const bool isCash = payment.book == Book::Cash;
    if (pairing.isClosed)
        ui::oznam(books,
                  isCash ? "Zaúčtování je již v uzavřeném období pokladny - bude v aktuálním období uloženo s mínusem."
                         : "Zaúčtování je již v uzavřeném období banky - bude v aktuálním období uloženo s mínusem.");
    const QString document =
        isCash ? "Zrušit zaúčtování pokladního dokladu " + payment.code + '-' + QString::number(payment.number)
               : "Zrušit zaúčtování bankovní operace " + payment.code + '-' + statementLineText(payment.number);
    if (!ui::jistota(books, document + "\nproti faktuře " + invoiceName(pairing.invoice) + " ?", true))
        throw Refusal("Zaúčtování bylo ponecháno beze změn.");
}

// Called after the undo is done: it informs and cannot stop anything.
void warnOfCurrency(Books& books, Book book)
{
    const QString what = book == Book::Cash ? "Nebyla opravena částka v cizí měně u platby v pokladně nebo u faktury."
                                            : "Nebyla opravena částka v cizí měně u platby v bance nebo u faktury.";
    ui::oznam(books, what + "\n\nČástky zkontrolujte a případně opravte.");
}

} // namespace

bool periodsAllowPairing(Books& books, Book paymentBook, const Faktury& invoice)
{
    // The rule decides alone; what follows just picks the wording of the notice by book and side,
    // and the answer is false for each of them.
    if (!periodsForbidPairingByHand(books.dod.row(), paymentBook, invoice))
        return true;
    if (paymentBook == Book::Cash)
        ui::notice(books, "Nesouhlasí období pokladny a faktur. ÚČTOVÁNÍ ODLOŽENO !");
    else if (bookOfSide(invoice.smefa) == Book::Suppliers)
        ui::notice(books, "Nesouhlasí období banky faktur. ÚČTOVÁNÍ ODLOŽENO !");
    else
        ui::notice(books, "Nesouhlasí období banky a faktur. ÚČTOVÁNÍ ODLOŽENO !");
    return false;
}

std::optional<PairingDecision> decidePairing(Books& books, const Payment& payment, const Faktury& invoice)
{
    const Dod company = books.dod.row();
    // Names the books to lock: the letter of the payment's book, then F for the invoices.
    const QString letters = letterOf(payment.book) + 'F';
    Settlement settlement = Settlement::of(books, payment, invoice);
    // A difference within the tolerance skips this block and goes straight to the locks. Beyond
    // it, foreign currency is tested first, so such a payment gets its own dialog whatever
    // dzaplfas says.
    if (!settlement.isWithin(company.dcazr)) {
        if (settlement.isForeign())
            return rozdilm(books, settlement, letters);
        if (!company.dzaplfas)
            return rozdilp(books, settlement, letters);
        // Yes leaves the difference with the invoice as an overpayment, no leaves it with the
        // payment.
        settlement.treat(books,
                         wantsToOverpay(books, payment.book) ? Treatment::KeepInInvoice : Treatment::KeepInPayment);
    }
    // The locks are taken after the question has been answered, so other stations can go on
    // posting while the message box is open.
    return PairingDecision{settlement, zamkni_hkf(books, letters)};
}

bool pairByHand(Books& books, const Payment& listed)
{
    // Held to the end of the function, through the picker and the dialogs. The payment is read
    // again under it, because the caller's copy may be out of date.
    const Lock lock = tableOf(books, listed.book).lockRecord(listed.recno);
    const Payment payment = rereadUnchanged(books, listed);
    const auto chosen = hlefakt(books, payment.symbol, payment.isReceipt ? "O" : "D");
    // `chosen` carries the invoice's record lock, so it has to live until settle() is done. An
    // empty choice is tested first, since the period check reads the invoice.
    if (!chosen || !periodsAllowPairing(books, payment.book, chosen->invoice))
        return false;
    const auto decision = decidePairing(books, payment, chosen->invoice);
    if (!decision)
        return false;
    // Refuses a payment whose desk or account is gone.
    accountsOf(books, payment);
    // Another station may have lowered the tolerance since the difference was taken as rounding.
    books.transaction([&] {
        // Both checks stand in the same transaction as settle() and before it, so a refusal comes
        // before anything is posted.
        rereadChosen(books, chosen->invoice);
        requireManualTolerance(books, decision->settlement);
        settle(books, payment, chosen->invoice, decision->settlement, deferredPeriod(books, payment), decision->locks);
    });
    return true;
}

bool rozparovat(Books& books, const QString& invoiceId, const QString& paymentId, const QString& kind)
{
    // The question is asked inside attempt() as well, so that its Refusal is told in the same way
    // as one from findPairing() or unpair().
    return books.zq.attempt([&] {
        const Pairing pairing = findPairing(books, invoiceId, paymentId, kind);
        confirmUndo(books, pairing);
        if (unpair(books, pairing) == Unpaired::WithoutCurrencyAmount)
            warnOfCurrency(books, pairing.payment.book);
    });
}

} // namespace obrix::posting

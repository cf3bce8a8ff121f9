/*
 * Takes an invoice, or part of its amount, back into the saldo. `returnInvoiceToSaldo` settles an
 * advance invoice with a plain question, and for the others opens a form on a proposal worked out
 * from the invoice. The form edits its own copy of that proposal and stores it only after the
 * offsetting account, centre and job have passed the check.
 */
#include "invoices/forms/saldo_return_form.h"

#include "framework/ui/forms.h"
#include "invoices/rules/saldo_return.h"
#include "masterdata/forms/boxes.h"

namespace obrix::invoices {

using namespace ui;

namespace {

Box amountBox(Decimal& amount)
{
    return number(amount, 14, 2);
}

// The box is bound to a getter with no stored field behind it, so the amount is worked out from
// the present entries whenever the binding is read, not fixed when the form is built.
Box shownAmount(std::function<Decimal()> amount)
{
    return number(Binding(Field::of<Decimal>({}), [amount] { return Value(amount()); }), 14, 2).readOnly();
}

/// `saldoo`. True when the return was stored.
bool saldoo(Books& books, const Faktury& invoice, SaldoReturn back)
{
    const QString currency = back.isForeign ? invoice.menafa : "Kč";
    // The three boxes are kept by name so that `store` can focus the one at fault. Centre and job
    // ask for the account through a lambda, and so get the one entered last, not the one proposed.
    const Box account = masterdata::aucet(books, back.counter.account);
    const Box centre = masterdata::str(books, back.counter.centre, [&] { return back.counter.account; });
    const Box job = masterdata::zak(books, back.counter.job, [&] { return back.counter.account; });
    const auto store = [&] {
        // The focus has to move before the throw, which ends the handler and prevents the store.
        if (const auto fault = posting::checkAllocation(books, back.counter)) {
            using enum posting::AllocationFault::Part;
            (fault->part == Account ? account : fault->part == Centre ? centre : job).focus();
            throw Refusal(fault->message);
        }
        // The lock is taken as an argument of the storing call, after the check, so none is held
        // while the user types or when the entry is refused.
        returnToSaldo(books, invoice, back, posting::zamkni_hkf(books, "F"));
    };

    Form form(books, "Vrácení faktury do saldokonta");
    form.row("Vrátit částku do salda:", amountBox(back.amount).onLeave([&] { back.follow(); }), "Kč",
             amountBox(back.currencyAmount).named("V měně").enabledIf(back.isForeign), currency);
    // For an invoice that is not foreign, the second amount repeats the first, and both are in
    // "Kč".
    form.row("Původní částka faktury:", shownAmount([&] { return invoice.casfa; }), "Kč",
             shownAmount([&] { return back.isForeign ? invoice.casmfa : invoice.casfa; }), currency);
    form.row("Zbývá k úhradě:", shownAmount([&] { return back.present; }), "Kč",
             shownAmount([&] { return back.currencyPresent; }), currency);
    form.row("Nově zbývá k úhradě:", shownAmount([&] { return back.remainder(); }), "Kč",
             shownAmount([&] { return back.currencyRemainder(); }), currency);
    form.row("Na účet salda:", shown([&] { return posting::accountText(books.station, invoice.anufa); }).chars(8), "/",
             shown([&] { return invoice.strfa; }).chars(3));
    form.row("Proti účtu /střed. /zak:", account, "/", centre.named("Středisko"), "/", job.named("Zakázka"));
    form.row("Spár.znak:", text(back.mark, 10).upper().enabledIf(books.dod.row().dsparzn));
    form.buttons(okButton("OK", store), cancelButton("zrušit"));
    return form.run();
}

} // namespace

void returnInvoiceToSaldo(Books& books, const Faktury& invoice)
{
    const SaldoReturn proposed = SaldoReturn::proposedFor(invoice);
    // An advance is reopened without any amount or offsetting account to enter; a declined
    // question changes nothing.
    if (invoice.zalohova) {
        if (jistota(books, "Vrátit do neuhrazených zálohovou fakturu ?"))
            reopenAdvance(books, invoice);
    } else if (saldoo(books, invoice, proposed)) {
        oznam(books, "Faktura nebo její část byla vrácena do salda");
    }
}

} // namespace obrix::invoices

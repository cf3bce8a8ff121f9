#include "invoices/rules/saldo_return.h"

#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::invoices {

using posting::Side;

SaldoReturn SaldoReturn::proposedFor(const Faktury& invoice)
{
    if (!invoice.zrufa && invoice.zbyfa == invoice.casfa)
        throw Refusal("Faktura nebyla ze saldokonta odúčtovaná !");
    SaldoReturn back{.isForeign = invoice.cizmfa};
    back.present = invoice.zrufa ? Decimal() : invoice.zbyfa;
    back.currencyPresent = invoice.zrufa ? Decimal() : invoice.zbyfam;
    back.amount = invoice.casfa - back.present;
    back.currencyAmount = back.isForeign ? invoice.casmfa - back.currencyPresent : back.amount;
    if (!back.isForeign)
        back.currencyPresent = back.present;
    return back;
}

void SaldoReturn::follow()
{
    if (!isForeign)
        currencyAmount = amount;
}

void returnToSaldo(Books& books, const Faktury& invoice, const SaldoReturn& back, const posting::PostingLocks& locks)
{
    Faktury row = invoice;
    const Lock held = books.faktury.lock(row);
    // The amount was proposed from the remainders that the dialog showed: an invoice paid or unpaired since would be
    // given back what it no longer lacks.
    if (row.deleted || row.id != invoice.id || row.zbyfa != invoice.zbyfa || row.zbyfam != invoice.zbyfam ||
        row.zrufa != invoice.zrufa)
        throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");

    const bool isSupplier = posting::bookOfSide(row.smefa) == posting::Book::Suppliers;
    const Side invoiceSide = isSupplier ? Side::Md : Side::Dal;
    posting::PostingLine counter = posting::lineOn(posting::opposite(invoiceSide), back.counter, -back.amount);
    counter.sparzn = back.mark;
    // The pairing log and the card tell what went back, just as the journal does.
    const posting::SaldoChange change{
        .amount = -back.amount,
        .currencyAmount = -back.currencyAmount,
        .lines = {posting::lineOn(invoiceSide, {row.anufa, row.strfa}, -back.amount), counter},
        .recordsPayment = false};
    books.transaction([&] {
        // The counter account is tested again where nothing can change it before the lines are written.
        if (const auto fault = posting::checkAllocation(books, back.counter))
            throw Refusal(fault->message);
        // A settled invoice has nothing open, whatever its remainder still holds: it is given back from nothing.
        if (row.zrufa && (!row.zbyfa.isZero() || !row.zbyfam.isZero()))
            row = books.faktury.edit(row, [](Faktury& settled) { settled.zbyfa = settled.zbyfam = Decimal(); });
        const Faktury stored =
            posting::settleInvoice(books, row, change, posting::openPeriod(books, row.smefa, row.drufa), locks);
        // A return opens the invoice even where it leaves nothing to pay: it never settles one.
        if (stored.zrufa)
            books.faktury.edit(stored, [](Faktury& reopened) { reopened.zrufa = false; });
    });
}

void reopenAdvance(Books& books, const Faktury& invoice)
{
    Faktury row = invoice;
    const Lock held = books.faktury.lock(row);
    books.faktury.edit(row, [](Faktury& stored) {
        stored.zbyfa = stored.casfa;
        stored.zrufa = false;
        stored.zbyfam = stored.cizmfa ? stored.casmfa : stored.casfa;
    });
}

} // namespace obrix::invoices

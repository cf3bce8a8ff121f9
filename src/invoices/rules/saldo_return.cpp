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
    if (row.deleted || row.id != invoice.id)
        throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");

    const Period period = std::max(row.obdfa, posting::openPeriod(books, row.smefa, row.drufa));
    const bool isSupplier = posting::bookOfSide(row.smefa) == posting::Book::Suppliers;
    books.transaction([&] {
        // Another station may have paired or unpaired meanwhile: the return adds to what is open now.
        books.faktury.edit(row, [&](Faktury& stored) {
            const Decimal present = stored.zrufa ? Decimal() : stored.zbyfa;
            const Decimal currencyPresent = stored.zrufa ? Decimal() : stored.zbyfam;
            stored.zrufa = false;
            stored.zbyfa = present + back.amount;
            stored.zbyfam = back.isForeign ? currencyPresent + back.currencyAmount : stored.zbyfa;
        });

        const Side invoiceSide = isSupplier ? Side::Md : Side::Dal;
        posting::PostingLine counter = posting::lineOn(posting::opposite(invoiceSide), back.counter, -back.amount);
        counter.sparzn = back.mark;
        posting::uctfakts(books, row)
            .add(period, invoiceSide, {row.anufa, row.strfa}, -back.amount)
            .add(period, counter)
            .commit(locks);

        Plafa logged = posting::logRow(books.station, "U", period);
        posting::describe(logged, row);
        logged.zcasfa = -back.amount;
        logged.zcasfam = -back.currencyAmount;
        books.plafa.append(logged);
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

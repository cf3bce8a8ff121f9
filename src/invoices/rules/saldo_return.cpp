#include "invoices/rules/saldo_return.h"

#include "masterdata/rules/previous_years.h"
#include "posting/rules/carried_payments.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::invoices {

using posting::Side;

namespace {

const QString changedMeanwhile = QStringLiteral("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");

/// What last year's payments, which stayed there, took off the invoice in this year's periods: their lines came over
/// with the year transfer and settle it here, but only last year's pairing log tells them. Last year's folder is read
/// only when this year's journal holds such lines.
CrownsAndCurrency paidHereByLastYear(Books& books, const Faktury& invoice)
{
    const posting::PairedHereByLastYear pairedHere(books);
    const auto folder = masterdata::lastYearFolder(books);
    // A path that leads back here would take this year's log, counted below, for last year's.
    if (!folder || pairedHere.none() || masterdata::isThisYearsFolder(books.station, *folder))
        return {};
    Books previous(books.zq, *folder, Access::ReadOnly);
    // Another firm's log would give back what its own payments took.
    masterdata::requireSameFirm(books, previous);
    if (!previous.plafa.exists())
        return {};
    const TakenFromInvoices taken(previous.plafa.all().rows(),
                                  [&](const Plafa& pairing) { return pairedHere.took(pairing); });
    return taken.of(invoice);
}

} // namespace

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
        throw Refusal(changedMeanwhile);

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
    if (row.deleted || row.id != invoice.id)
        throw Refusal(changedMeanwhile);
    const CrownsAndCurrency paidByLastYear = paidHereByLastYear(books, row);
    books.transaction([&] {
        const Faktury now = books.faktury.read(row.recno);
        // What the payments and offsets took stays taken: only the write-offs and the revaluations go back.
        Decimal paid = paidByLastYear.crowns, currencyPaid = paidByLastYear.currency, writtenOff, currencyWrittenOff;
        books.plafa.where(Plafa::Zidfa == now.id).forEach([&](const Plafa& logged) {
            Decimal& amount = logged.zplatba == "U" ? writtenOff : paid;
            Decimal& currencyAmount = logged.zplatba == "U" ? currencyWrittenOff : currencyPaid;
            amount += logged.zcasfa;
            currencyAmount += logged.zcasfam;
        });
        // An invoice carried into the year starts from what the previous year left open.
        const bool carried = !now.zbyfar.isZero() || (now.cizmfa && !now.zbyfarm.isZero());
        const Decimal remainder = (carried ? now.zbyfar : now.casfa) - paid;
        const Decimal currencyRemainder = now.cizmfa ? (carried ? now.zbyfarm : now.casmfa) - currencyPaid : remainder;
        const Decimal present = now.zrufa ? Decimal() : now.zbyfa;
        const Decimal currencyPresent = now.zrufa ? Decimal() : now.zbyfam;
        if (remainder == present && (!now.cizmfa || currencyRemainder == currencyPresent))
            throw Refusal("Faktura nebyla ze saldokonta odúčtovaná !");

        if (!writtenOff.isZero() || !currencyWrittenOff.isZero()) {
            Plafa back = posting::logRow(books.station, "U",
                                         std::max(posting::openPeriod(books, now.smefa, now.drufa), now.obdfa));
            posting::describe(back, now);
            back.zcasfa = -writtenOff;
            back.zcasfam = now.cizmfa ? -currencyWrittenOff : Decimal();
            books.plafa.append(back);
        }
        books.faktury.edit(now, [&](Faktury& stored) {
            stored.zbyfa = remainder;
            stored.zbyfam = currencyRemainder;
            stored.zrufa = false;
        });
    });
}

} // namespace obrix::invoices

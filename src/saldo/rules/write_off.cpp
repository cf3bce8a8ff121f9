/*
 * Lowers the open remainder of an invoice, either by a write-off with ledger lines or by retiring
 * an advance without them. writeOffLines() proposes the lines, which may be edited before
 * writeOff() checks them against the invoice's account. Both ways end in posting::settleInvoice()
 * with the period that saldoPeriod() gives.
 */
#include "saldo/rules/write_off.h"

#include "posting/rules/allocation.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::saldo {

using posting::Side;

QString saldoAccountText(const Station& station, const Faktury& invoice)
{
    QString konto = posting::accountText(station, invoice.anufa);
    if (station.cfstr && invoice.strfa != 0)
        konto += "/" + QString::number(invoice.strfa);
    return konto;
}

Period saldoPeriod(Books& books, const Faktury& invoice)
{
    // An invoice of 2012/04 is posted in 2012/04 even while 2012/03 is the open period, so that
    // its account does not fall before the invoice's own period.
    return std::max(invoice.obdfa, posting::openPeriod(books, invoice.smefa, invoice.drufa));
}

posting::PrePosting writeOffLines(Books& books, const Faktury& invoice, const Decimal& amount, int counterAccount)
{
    const Dod company = books.dod.row();
    const Side own = posting::bookOfSide(invoice.smefa) == posting::Book::Suppliers ? Side::Md : Side::Dal;
    // Stays 0 where the company keeps no centres. Otherwise an account that takes no centre gets
    // the company's `drez` in place of the invoice's centre.
    int centre = 0;
    if (company.dstr)
        centre = posting::dimensionsOf(books, invoice.anufa).takesCentre ? invoice.strfa : company.drez;
    posting::PrePosting lines{posting::lineOn(own, {invoice.anufa, centre}, amount)};
    // For an amount of 0 the proposal is the invoice's own line alone, without a counter line.
    if (!amount.isZero()) {
        posting::PostingLine counter = posting::lineOn(
            posting::opposite(own),
            {counterAccount, company.dstr ? invoice.strfa : 0, company.dzak ? invoice.zakfa : ""}, amount);
        if (company.dsparzn && company.dzak)
            counter.sparzn = invoice.zakfa;
        lines.push_back(counter);
    }
    return lines;
}

void requireUnsettled(const Faktury& invoice)
{
    if (invoice.zrufa)
        throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
}

Faktury writeOff(Books& books, const Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount,
                 const posting::PrePosting& lines, const posting::PostingLocks& locks)
{
    requireUnsettled(invoice);
    // Without a line the invoice would be lowered while its account keeps the amount.
    if (!amount.isZero() && std::ranges::none_of(lines, posting::hasAmount))
        throw Refusal("Předkontace neobsahuje žádnou částku. Faktura nebyla odúčtována.");
    // The lines may be edited, yet the invoice's account must fall by what the invoice does, or the ledger would no
    // longer agree with the saldo.
    const bool isSupplier = posting::bookOfSide(invoice.smefa) == posting::Book::Suppliers;
    Decimal lowered;
    for (const posting::PostingLine& line : lines)
        if (line.ucet == invoice.anufa)
            lowered += isSupplier ? line.md - line.dal : line.dal - line.md;
    if (lowered != amount)
        throw Refusal(
            QString("Předkontace snižuje účet faktury %1 o %2, faktura se odúčtovává o %3. Faktura nebyla "
                    "odúčtována.")
                .arg(posting::accountText(books.station, invoice.anufa), lowered.grouped(), amount.grouped()));
    // Taking the whole CZK remainder takes the whole currency remainder too, whatever
    // `currencyAmount` says; otherwise a settled invoice could keep an amount open in its
    // currency.
    const bool whole = amount == invoice.zbyfa;
    const posting::SaldoChange change{
        .amount = amount, .currencyAmount = whole ? invoice.zbyfam : currencyAmount, .lines = lines};
    return books.transaction([&] {
        // The accounts, centres and jobs of the lines as the lists stand where no other station can change them
        // before the lines are written.
        for (const posting::PostingLine& line : lines)
            if (posting::hasAmount(line))
                if (const auto fault = posting::checkPostingLine(books, {line.ucet, line.str, line.zak}))
                    throw Refusal(fault->message);
        return posting::settleInvoice(books, invoice, change, saldoPeriod(books, invoice), locks);
    });
}

Faktury retireAdvance(Books& books, const Faktury& invoice, const posting::PostingLocks& locks)
{
    if (!invoice.zalohova)
        throw Refusal("Faktura není zálohová.");
    requireUnsettled(invoice);
    const posting::SaldoChange change{.amount = invoice.zbyfa, .currencyAmount = invoice.zbyfam};
    return posting::settleInvoice(books, invoice, change, saldoPeriod(books, invoice), locks);
}

} // namespace obrix::saldo

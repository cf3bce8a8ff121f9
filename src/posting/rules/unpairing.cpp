#include "posting/rules/unpairing.h"

#include "framework/values/errors.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"

#include <map>

namespace obrix::posting {

namespace {

Query<Hlaknif> linesOf(Books& books, const Pairing& pairing)
{
    return books.hlaknif.where(Hlaknif::Did == pairing.payment.id && Hlaknif::Sid == pairing.invoice.id);
}

void giveBack(Books& books, const Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount)
{
    books.faktury.edit(invoice, [&](Faktury& row) {
        row.zbyfa += amount;
        // A crown invoice's copy in the currency follows its crowns, as the pairing keeps it.
        row.zbyfam = row.cizmfa ? row.zbyfam + currencyAmount : row.zbyfa;
        row.zrufa = row.zbyfa.isZero() && (!row.cizmfa || row.zbyfam.isZero());
        row.zpufa = row.ozbfa = {};
        row.pobdfa = {};
        row.zplfa = {};
        row.cvufa = 0;
    });
}

void giveBack(Books& books, Payment payment, const Decimal& amount, const Decimal& currencyAmount)
{
    Payment::State& state = payment.state;
    state.remainder += amount;
    state.currencyRemainder = payment.isForeign ? state.currencyRemainder + currencyAmount : state.remainder;
    state.isPosted = state.remainder.isZero() && (!payment.isForeign || state.currencyRemainder.isZero());
    state.invoiceNumber = 0;
    state.invoiceType = {};
    state.invoicePeriod = {};
    storeState(books, payment);
}

void reverse(Books& books, const std::vector<Hlaknif>& lines, Period period)
{
    for (Hlaknif line : lines) {
        if (line.md.isZero() && line.dal.isZero())
            continue;
        line.dat = books.station.datum;
        line.obdobi = period;
        line.md = -line.md;
        line.dal = -line.dal;
        line.uzivatel = books.station.uz_cislo;
        line.dpor = 0;
        line.sparid = line.zamk = line.export_ = false;
        books.hlaknif.append(line);
    }
}

/// After a closing the payment is posted from the interim account, so what the undo takes off the cash or bank account
/// has to follow the rest there.
void followRemainder(Books& books, const Payment& payment, const std::vector<Hlaknif>& lines, Period period)
{
    if (!payment.state.passedClosing || lines.empty())
        return;
    // The register may have been given another account since; a pairing's first line is always the payment's own.
    const int registered = accountsOf(books, payment).own;
    const bool onRegistered = std::ranges::count(lines, registered, &Hlaknif::ucet) > 0;
    const int own = onRegistered ? registered : lines.front().ucet;
    if (own == payment.state.account)
        return;

    Decimal taken;
    for (const Hlaknif& line : lines)
        if (line.ucet == own)
            taken += payment.isReceipt ? line.md - line.dal : line.dal - line.md;
    Posting move = postingOf(books, payment);
    move.add(period, sideOf(payment), {own, payment.centre}, taken);
    move.add(period, opposite(sideOf(payment)), {payment.state.account, payment.centre}, taken);
    for (const Hlaknif& line : move.lines())
        books.hlaknif.append(line);
}

/// The invoice's remainder may have been moved to another saldo account since the pairing took its part off the
/// former one: what the undo puts back there is moved on to the invoice's present account, where the remainder now
/// stands. The former account is the only one on which the pairing's lines lowered the invoice by what goes back.
void followInvoice(Books& books, const Pairing& pairing, const std::vector<Hlaknif>& lines, const Decimal& givenBack,
                   Period period)
{
    const Faktury& invoice = pairing.invoice;
    if (givenBack.isZero())
        return;
    const bool isSupplier = bookOfSide(invoice.smefa) == Book::Suppliers;
    // The payment's own lines balance the invoice's, so they never lower it; the interim ones cancel out.
    std::map<int, Decimal> lowered;
    for (const Hlaknif& line : lines)
        if (line.ucet != pairing.payment.state.account)
            lowered[line.ucet] += isSupplier ? line.md - line.dal : line.dal - line.md;
    if (lowered[invoice.anufa] == givenBack)
        return;
    std::vector<int> former;
    for (const auto& [account, amount] : lowered)
        if (account != invoice.anufa && amount == givenBack)
            former.push_back(account);
    if (former.size() != 1)
        return;

    const Side own = isSupplier ? Side::Md : Side::Dal;
    Posting move = uctfakts(books, invoice);
    move.add(period, own, {former.front(), invoice.strfa}, givenBack);
    move.add(period, opposite(own), {invoice.anufa, invoice.strfa}, givenBack);
    std::vector<Hlaknif> moved = move.takeBalanced();
    books.hlaknif.appendAll(moved);
}

std::pair<Lock, Lock> lockDocuments(Books& books, const Pairing& pairing)
{
    AnyTable& payments = tableOf(books, pairing.payment.book);
    try {
        return {books.faktury.lockRecord(pairing.invoice.recno), payments.lockRecord(pairing.payment.recno)};
    } catch (const Refusal&) {
        throw Refusal(pairing.payment.book == Book::Cash ? "Nepodařilo se uzamknout soubory POKLADNA a FAKTURY."
                                                         : "Nepodařilo se uzamknout soubory PLATBY a FAKTURY.",
                      Refusal::Style::Stop);
    }
}

} // namespace

Pairing findPairing(Books& books, const QString& invoiceId, const QString& paymentId, const QString& kind)
{
    if (kind != "P" && kind != "B")
        throw Refusal("Tuto operaci zrušit nelze.");
    const auto payment = findPayment(books, kind == "P" ? Book::Cash : Book::Bank, paymentId);
    if (!payment)
        throw Refusal(kind == "P" ? "Nebyla nalezena platba v souboru POKLADNA."
                                  : "Nebyla nalezena platba v souboru PLATBY.",
                      Refusal::Style::Stop);
    const auto invoice = books.faktury.find(Faktury::Id == invoiceId);
    if (!invoice)
        throw Refusal("Nebyla nalezena faktura v souboru FAKTURY.", Refusal::Style::Stop);

    Pairing pairing{*payment, *invoice};
    if (linesOf(books, pairing).where(Hlaknif::Sparid).exists())
        throw Refusal("V zaúčtování jsou spárované položky. Nejdříve je rozpárujte.");
    pairing.isClosed = linesOf(books, pairing).where(Hlaknif::Obdobi < accountingPeriod(books, *payment)).exists();
    pairing.isExported = linesOf(books, pairing).where(Hlaknif::Export).exists();
    return pairing;
}

Unpaired unpair(Books& books, const Pairing& asked)
{
    const auto held = lockDocuments(books, asked);
    return books.transaction([&] {
        const Pairing pairing = findPairing(books, asked.invoice.id, asked.payment.id, letterOf(asked.payment.book));
        const auto log = books.plafa.where(Plafa::Zidfa == pairing.invoice.id && Plafa::Zidpl == pairing.payment.id);
        if (!log.exists())
            throw Refusal("Zaúčtování bylo ponecháno beze změn.");
        const bool lacksCurrency = (pairing.payment.isForeign && log.where(Plafa::Zcasplm == 0).exists()) ||
                                   (pairing.invoice.cizmfa && log.where(Plafa::Zcasfam == 0).exists());

        const Decimal givenBack = log.sum(Plafa::Zcasfa);
        giveBack(books, pairing.invoice, givenBack, log.sum(Plafa::Zcasfam));
        giveBack(books, pairing.payment, log.sum(Plafa::Zcaspl), log.sum(Plafa::Zcasplm));
        log.remove();

        const auto lines = linesOf(books, pairing).rows();
        const Period period = accountingPeriod(books, pairing.payment);
        if (pairing.isClosed || pairing.isExported)
            reverse(books, lines, period);
        else
            linesOf(books, pairing).remove();
        followRemainder(books, pairing.payment, lines, period);
        followInvoice(books, pairing, lines, givenBack, period);
        return lacksCurrency ? Unpaired::WithoutCurrencyAmount : Unpaired::Exactly;
    });
}

} // namespace obrix::posting

/*
 * Pairs payments with invoices, and settles invoices without a payment, by working out all that is
 * to be written before any of it is stored. A Settlement starts in Settlement::of(), may be
 * changed by treat() and recompute(), and ends in settlementWrites(), which checks it, builds the
 * log row and the journal lines, and lowers copies of the payment and the invoice. settle() reads
 * both documents again inside a transaction and stores that result; settleInvoice() does the same
 * with saldoChangeWrites(). Stored payments are signed by receipt or expense while a Settlement
 * counts them in their own direction, so amounts passing between the two are multiplied by the
 * sign.
 */
#include "posting/rules/settlement.h"

#include "framework/values/errors.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/partial_amount.h"
#include "posting/rules/periods.h"

#include <QHash>
#include <memory>

namespace obrix::posting {

namespace {

using Part = Settlement::Part;

const char* const roundingAccountMissing =
    "V nastavení firmy (Pokl/Ba) chybí účet, na který se zaúčtuje rozdíl mezi platbou a fakturou.";

void useUp(Part& part)
{
    part.used = part.remainder;
    part.currencyUsed = part.currencyRemainder;
}

// Callers fill `foreign` as if the document were in a currency. For a CZK one the currency, the
// rate and the currency remainder given there are dropped: the defaults of Part apply and the
// crown remainder stands in both fields, so that match() can work in currency amounts without
// asking which kind it has.
Part partOf(bool isForeign, const Part& foreign)
{
    Part part =
        isForeign
            ? foreign
            : Part{.total = foreign.total, .remainder = foreign.remainder, .currencyRemainder = foreign.remainder};
    useUp(part);
    return part;
}

/// 1 when an expense pays a supplier or a receipt comes from a customer; -1 for a refund.
int directionOf(const Settlement& settlement)
{
    return settlement.isReceipt != settlement.isSupplierInvoice ? 1 : -1;
}

// Converts at the part's own rate, not at a common one. Two documents in the same currency can
// therefore use up equal currency amounts and still differ in crowns, which is where an exchange
// difference comes from.
Decimal toCrowns(Books& books, const Part& part, const Decimal& amount)
{
    return part.isForeign ? masterdata::mena_kc(books, amount, part.currency, part.rate) : amount;
}

Decimal fromCrowns(Books& books, const Part& part, const Decimal& crowns)
{
    return part.isForeign ? masterdata::crownsToCurrency(books, crowns, part.currency, part.rate) : crowns;
}

/// Uses up `whole`, and as much of `other` as that is worth.
void match(Books& books, Part& whole, Part& other, int direction)
{
    // `whole` must be used up before `other` is worked out. The direction is 1 or -1, so the same
    // multiplication serves from either side: a refund of 500 against an invoice remainder of -500
    // gives -500 for the invoice, and starting from the invoice gives 500 for the payment.
    useUp(whole);
    const Decimal amount = whole.currencyRemainder * direction;
    // The same currency passes over unconverted, so no rounding creeps in; two CZK documents meet
    // here too. A CZK payment of 1000 against an invoice of 1200 uses 1000 of the invoice and
    // leaves 200 open. Different currencies go through crowns, out at the rate of `whole` and in
    // at the rate of `other`.
    other.currencyUsed =
        whole.currency == other.currency ? amount : fromCrowns(books, other, toCrowns(books, whole, amount));
    // What takes the whole currency remainder takes the whole crown one too, however its parts rounded.
    other.used =
        other.currencyUsed == other.currencyRemainder ? other.remainder : toCrowns(books, other, other.currencyUsed);
}

// Builds the lines so that each period stands on its own. When the invoice is of a later period,
// the payment is balanced on the interim account in its own period, and the same amount is taken
// off that account in the invoice's period. An invoice of an earlier period needs no such bridge,
// since its line moves to the payment's period.
std::vector<Hlaknif> post(Books& books, const Dod& company, const Payment& payment, const Faktury& invoice,
                          const Settlement& settlement, Period period)
{
    const Period invoicePeriod = std::max(period, invoice.obdfa);
    const Side side = sideOf(payment);
    const Decimal used = settlement.payment.used;

    Posting posting = postingOf(books, company, payment).settling(invoice);
    posting.add(period, side, {payment.state.account, payment.centre}, used);
    if (invoicePeriod != period) {
        const PaymentAccounts accounts = accountsOf(books, payment);
        // A cash payment keeps its own centre on the interim account; a bank payment takes the one
        // set with the interim account.
        const Allocation interim{accounts.interim, payment.book == Book::Cash ? payment.centre : accounts.centre};
        posting.add(period, opposite(side), interim, used).add(invoicePeriod, side, interim, used);
    }
    posting.add(invoicePeriod, settlement.isSupplierInvoice ? Side::Md : Side::Dal, {invoice.anufa, invoice.strfa},
                settlement.invoice.used);

    // Rounding always stands on the MD side, where it can be negative.
    const Decimal excess = posting.difference();
    // The excess is MD less Dal. With MD 1200 and Dal 1000 it is 200: a difference sent to an
    // account adds Dal 200, rounding adds MD -200. With MD 1000 and Dal 1200 it is -200, and both
    // add MD 200.
    if (excess > 0 && settlement.treatment != Treatment::WithinTolerance)
        posting.add(invoicePeriod, Side::Dal, settlement.differenceTo, excess);
    else
        posting.add(invoicePeriod, Side::Md, settlement.differenceTo, -excess);
    ensure(posting.difference().isZero(), "a settlement's journal lines balance");
    return posting.takeBalanced();
}

// Takes the signed amounts of the log row, so the remainder moves towards zero for receipts and
// expenses alike: -500 less -500 is 0. The crown remainder has to fall first, because a CZK
// payment copies it into the currency remainder. The payment counts as posted only when both are
// zero.
void lowerPayment(Payment& payment, const Plafa& paid, const Faktury& invoice)
{
    Payment::State& state = payment.state;
    state.remainder -= paid.zcaspl;
    state.currencyRemainder = payment.isForeign ? state.currencyRemainder - paid.zcasplm : state.remainder;
    state.isPosted = state.remainder.isZero() && state.currencyRemainder.isZero();
    state.invoiceNumber = invoice.sbofa;
    state.invoiceType = invoice.drufa;
    state.invoicePeriod = invoice.obdfa;
}

// Copies the last payment's details out of the log row, so `paid` must already have been through
// both describe() and the setting of its amounts.
void lowerInvoice(Faktury& row, const Plafa& paid)
{
    lowerRemainder(row, paid.zcasfa, paid.zcasfam);
    row.pcafa = paid.zcasfa;
    row.zpufa = paid.zplatba;
    row.ozbfa = paid.zoznpl;
    row.pobdfa = paid.zobdpl;
    row.zplfa = paid.zdatpl;
    row.cvufa = paid.zcvupl;
}

} // namespace

Settlement Settlement::of(Books& books, const Payment& payment, const Faktury& invoice)
{
    return of(books.dod.row(), payment, invoice);
}

// Multiplying by the sign turns an expense, stored negative, into a positive amount;
// settlementWrites() turns it back. The invoice keeps its stored sign, so a credit of -500 stays
// -500.
Settlement Settlement::of(const Dod& company, const Payment& payment, const Faktury& invoice)
{
    const int sign = payment.isReceipt ? 1 : -1;
    return {
        .payment = partOf(payment.isForeign, {true, payment.currency, payment.rate, payment.currencyAmount * sign,
                                              payment.state.remainder * sign, payment.state.currencyRemainder * sign}),
        .invoice =
            partOf(invoice.cizmfa, {true, invoice.menafa, invoice.kursfa,
                                    invoice.cizmfa ? invoice.casmfa : invoice.casfa, invoice.zbyfa, invoice.zbyfam}),
        .isReceipt = payment.isReceipt,
        .isSupplierInvoice = bookOfSide(invoice.smefa) == Book::Suppliers,
        .differenceTo = {company.ducz, company.dstr ? company.dstz : 0},
    };
}

// A receipt of 1200 for a customer's invoice of 1210 gives 10. For a refund of 500 on an invoice
// remainder of -500 the direction is -1, so the sum is -500 + 500 = 0.
Decimal Settlement::difference() const
{
    return invoice.used - payment.used * directionOf(*this);
}

// Starts again from the remainders, so used amounts edited earlier are lost. The first argument of
// match() is the side that is used up, the second the side that keeps the rest. The account of the
// difference is left as it was.
void Settlement::treat(Books& books, Treatment chosen)
{
    treatment = chosen;
    if (chosen == Treatment::KeepInInvoice) {
        match(books, payment, invoice, directionOf(*this));
    } else if (chosen == Treatment::KeepInPayment) {
        match(books, invoice, payment, directionOf(*this));
    } else {
        useUp(payment);
        useUp(invoice);
    }
}

// A CZK part is edited through its currency amount, which is copied to the crowns here; a foreign
// part keeps both amounts as edited. The copying must come first, since difference() reads the
// crowns.
void Settlement::recompute(Books& books)
{
    for (Part* part : {&payment, &invoice})
        if (!part->isForeign)
            part->used = part->currencyUsed;

    const Dod company = books.dod.row();
    // Paying a supplier less than the invoice's crowns is a gain, and so is getting more than them
    // from a customer. A supplier's invoice used for 2500 and paid with 2400 differs by 100, a
    // gain; the same 100 on a customer's invoice is a loss. A zero difference falls to the loss
    // account, which is then not needed.
    const bool gain = isSupplierInvoice ? difference() > 0 : difference() < 0;
    differenceTo.account = gain ? company.ucetkr_v : company.ucetkr_n;
    differenceTo.centre = gain ? company.strkr_v : company.strkr_n;
}

std::optional<AllocationFault> differenceFault(Books& books, const Settlement& settlement)
{
    // Without a difference no account is needed, so a company that has not set one can still pair
    // exact payments.
    if (settlement.difference().isZero())
        return std::nullopt;
    // This takes in the two treatments that keep a rest as well: with different rates they too can
    // leave a difference in crowns.
    if (settlement.treatment != Treatment::WithinTolerance)
        return checkAllocation(books, settlement.differenceTo);
    if (settlement.differenceTo.account == 0)
        return AllocationFault{AllocationFault::Part::Account, roundingAccountMissing};
    return std::nullopt;
}

// The limit itself still passes, and the sign does not matter: with a tolerance of 5, differences
// of 5 and -5 are accepted and 5.01 is refused. Other treatments are not measured, as their
// difference was not taken for rounding.
void requireManualTolerance(Books& books, const Settlement& settlement)
{
    const Decimal tolerance = books.dod.row().dcazr;
    if (settlement.treatment == Treatment::WithinTolerance && !settlement.isWithin(tolerance))
        throw Refusal("Rozdíl mezi platbou a fakturou " + settlement.difference().abs().toString(2) +
                      " Kč je větší než " + tolerance.toString(2) + " Kč. Nic nebylo zaúčtováno.");
}

// Gives the first fault found, and writes nothing. settlementWrites() turns the message into a
// refusal, while a caller that may leave a payment unpaired can ask for it directly.
std::optional<QString> settlementFault(Books& books, const Payment& payment, const Faktury& invoice,
                                       const Settlement& settlement, Period period, const ChartHolds& holds)
{
    if (const auto fault = differenceFault(books, settlement))
        return fault->message;
    // Rounding takes the centre of the settings, and the payment's own line the centre of its desk or bank account:
    // the list of centres may have lost either since.
    const bool rounds = settlement.treatment == Treatment::WithinTolerance && !settlement.difference().isZero();
    for (const Allocation& line :
         {rounds ? settlement.differenceTo : Allocation{}, Allocation{payment.state.account, payment.centre}})
        if (keepsUnlistedCentre(books, line))
            return QString("Neexistující středisko %1 . Nic nebylo zaúčtováno.").arg(line.centre, 3);
    // Only a company that lets payments go to paid invoices offers them for pairing, and a file or another station
    // must not get past that either.
    if (invoice.zrufa && !books.dod.row().dzaplfas)
        return QString("Faktura %1 je již uhrazena. Nic nebylo zaúčtováno.").arg(invoice.cisfa);
    // A payment in period 3 crosses to an invoice of period 5, but not to one of period 2. Only a
    // crossing payment needs the interim account, so a desk without one can still pay invoices of
    // its own or an earlier period.
    const bool crosses = invoice.obdfa > period && !settlement.payment.used.isZero();
    if (crosses && accountsOf(books, payment).interim == 0)
        return QString(payment.book == Book::Cash ? "U pokladny %1 chybí účet neidentifikovaných plateb %2."
                                                  : "U bankovního účtu %1 chybí účet neidentifikovaných plateb %2.")
                   .arg(payment.code.trimmed(), payment.isReceipt ? "příjmů" : "výdajů") +
               " Platbu nelze převést do období faktury.";
    // Zeros stand in for the lines that will not be written. An account to which the user sent the
    // difference is not listed here, because differenceFault() has already passed it to
    // checkAllocation().
    return missingAccountFault(books,
                               {payment.state.account, invoice.anufa, crosses ? accountsOf(books, payment).interim : 0,
                                rounds ? settlement.differenceTo.account : 0},
                               holds);
}

std::optional<QString> missingAccountFault(Books& books, const QList<int>& accounts, const ChartHolds& holds)
{
    for (const int account : accounts)
        if (account != 0 && !(holds ? holds(account) : masterdata::findAccount(books, account).has_value()))
            return "Neexistující účet " + masterdata::accountText(books.station, account) + " . Nic nebylo zaúčtováno.";
    return std::nullopt;
}

// Copies of the returned function share one table, which lives as long as any of them. `books` is
// held by reference and must outlive them all. Absent accounts are remembered as well, so an
// account added later goes unnoticed; use it for one save and then drop it.
ChartHolds rememberedChart(Books& books)
{
    auto known = std::make_shared<QHash<int, bool>>();
    return [&books, known](int account) {
        auto found = known->find(account);
        if (found == known->end())
            found = known->insert(account, masterdata::findAccount(books, account).has_value());
        return *found;
    };
}

void settle(Books& books, const Payment& chosenPayment, const Faktury& chosenInvoice, const Settlement& settlement,
            Period period, const PostingLocks&)
{
    books.transaction([&] {
        const Payment payment = rereadUnchanged(books, chosenPayment);
        const Faktury invoice = books.faktury.read(chosenInvoice.recno);
        // A record number does not prove that the row is still the same invoice, so the id is
        // compared too. The crown remainder must equal the one that the used amounts were worked
        // out from, or the invoice would be lowered by amounts chosen for another state.
        if (invoice.deleted || invoice.id != chosenInvoice.id || invoice.zbyfa != settlement.invoice.remainder)
            throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
        const Dod company = books.dod.row();
        // The periods agreed when the invoice was chosen; a closing of either book since would pair across them.
        if (periodsForbidPairingByHand(company, payment.book, invoice))
            throw Refusal(payment.book == Book::Cash ? "Nesouhlasí období pokladny a faktur. Nic nebylo zaúčtováno."
                                                     : "Nesouhlasí období banky a faktur. Nic nebylo zaúčtováno.");
        // Every refusal of settlementWrites() comes before the first row is written.
        SettlementWrites writes = settlementWrites(books, company, payment, invoice, settlement, period);
        books.plafa.append(writes.logged);
        books.hlaknif.appendAll(writes.lines);
        if (payment.book == Book::Bank)
            books.platby.edit(payment.recno, [&](Platby& item) { settled(item, writes.payment.state, invoice); });
        else
            books.pokladna.edit(payment.recno, [&](Pokladna& document) {
                document.state() = writes.payment.state;
                // A cash tax document that pays an ordinary invoice becomes its payment, as a bank item does: the
                // invoice declares and journals the VAT, which the document would declare a second time. Paying an
                // advance invoice, which enters the books untaxed, it stays a tax document.
                if (payment.vat && !invoice.zalohova)
                    document.typpo = "F";
            });
        books.faktury.update(invoice, writes.invoice);
    });
}

// `payment` and `invoice` must be as stored now, since their remainders are what gets lowered.
// Both are copied into the result and the arguments stay untouched, so a caller that pairs one
// payment with several invoices has to pass on the lowered payment each time.
SettlementWrites settlementWrites(Books& books, const Dod& company, const Payment& payment, const Faktury& invoice,
                                  const Settlement& chosen, Period period, const ChartHolds& holds)
{
    // Rounding goes where the settings send it now, which another station may have changed since the settlement was
    // offered; a difference that the user sent somewhere goes there.
    Settlement settlement = chosen;
    if (settlement.treatment == Treatment::WithinTolerance)
        settlement.differenceTo = Settlement::of(company, payment, invoice).differenceTo;
    if (const auto fault = settlementFault(books, payment, invoice, settlement, period, holds))
        throw Refusal(*fault);
    const int sign = payment.isReceipt ? 1 : -1;
    // Guards against a settlement made from another payment or from an earlier state of this one,
    // whose used amounts would not fit this remainder.
    ensure(payment.state.remainder == settlement.payment.remainder * sign, "the settlement belongs to the payment");

    SettlementWrites writes{.payment = payment, .invoice = invoice};
    Plafa& paid = writes.logged;
    paid = logRow(books.station, letterOf(payment.book), std::max(period, invoice.obdfa));
    describe(paid, payment);
    describe(paid, invoice);
    paid.zcaspl = settlement.payment.used * sign;
    paid.zcasplm = payment.isForeign ? settlement.payment.currencyUsed * sign : Decimal();
    paid.zcasfa = settlement.invoice.used;
    paid.zcasfam = invoice.cizmfa ? settlement.invoice.currencyUsed : Decimal();

    // Only the side that the user chose to keep the rest may end up overpaid.
    const auto flips = [](const Decimal& before, const Decimal& after) { return before * after < 0; };
    ensure(!flips(payment.state.remainder, payment.state.remainder - paid.zcaspl) ||
               settlement.treatment == Treatment::KeepInPayment,
           "a payment's remainder changes sign only when it keeps the rest");
    ensure(!flips(invoice.zbyfa, invoice.zbyfa - paid.zcasfa) || settlement.treatment == Treatment::KeepInInvoice,
           "an invoice's remainder changes sign only when it keeps the rest");

    writes.lines = post(books, company, payment, invoice, settlement, period);
    // The log row is complete by now, and both remainders fall by exactly what it states, so the
    // log and the documents cannot drift apart.
    lowerPayment(writes.payment, paid, invoice);
    lowerInvoice(writes.invoice, paid);
    return writes;
}

// Works on the row inside the edit of settle() and stores nothing itself. Without a tax document
// (`cddpl` is 0) the item becomes "F" whatever invoice it pays.
void settled(Platby& item, const Payment::State& state, const Faktury& invoice)
{
    item.state() = state;
    // An item that carries a tax document for an advance stays one while it pays the advance invoice, which enters the
    // books untaxed, so that the VAT it states is still declared. Paying an ordinary invoice, it is a payment of that
    // invoice, whose own VAT is declared and journalled.
    if (item.cddpl == 0 || !invoice.zalohova)
        item.typpl = "F";
}

Faktury settleInvoice(Books& books, const Faktury& invoice, const SaldoChange& change, Period period,
                      const PostingLocks&)
{
    return books.transaction([&] {
        const Faktury now = books.faktury.read(invoice.recno);
        // The lines were made for the invoice's saldo account and centre as they were read: one moved to another
        // account or centre since would be lowered where its remainder no longer stands.
        if (now.deleted || now.id != invoice.id || now.zbyfa != invoice.zbyfa || now.zbyfam != invoice.zbyfam ||
            now.zrufa != invoice.zrufa || now.anufa != invoice.anufa || now.strfa != invoice.strfa)
            throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
        // Worked out from the row just read and before any write, so a refusal leaves nothing half
        // done.
        SaldoChangeWrites writes = saldoChangeWrites(books, books.dod.row(), now, change, period);
        books.plafa.append(writes.logged);
        books.hlaknif.appendAll(writes.lines);
        return books.faktury.update(now, writes.invoice);
    });
}

// The remainders fall by `change.amount`, so a return of -300 raises a remainder of 0 to 300 and
// opens the invoice again. The lines are posted in the later of the two periods, whatever period
// the log row is given.
SaldoChangeWrites saldoChangeWrites(Books& books, const Dod& company, const Faktury& invoice, const SaldoChange& change,
                                    Period period, const ChartHolds& holds)
{
    const Period posted = std::max(period, invoice.obdfa);
    const Decimal currencyAmount = invoice.cizmfa ? change.currencyAmount : change.amount;
    const QDate date = change.date.isValid() ? change.date : books.station.datum;

    SaldoChangeWrites writes{.invoice = invoice};
    Plafa& logged = writes.logged;
    logged = logRow(books.station, change.kind, change.logsInOpenPeriod ? period : posted);
    if (change.entered.isValid())
        logged.zdatum = change.entered;
    describe(logged, invoice);
    logged.zcasfa = change.amount;
    logged.zcasfam = invoice.cizmfa ? currencyAmount : Decimal();
    logged.zcvupl = change.number;
    // Only an offset gives the log row a payment date; for other kinds `date` reaches just the
    // invoice, and only when the change records a payment.
    if (change.kind == "Z")
        logged.zdatpl = date;

    Posting posting = uctfakts(books, company, invoice);
    for (const PostingLine& line : change.lines)
        if (hasAmount(line))
            posting.add(posted, line);
    writes.lines = posting.takeBalanced();
    // The accounts are read from the finished lines, so those that uctfakts() or the posting may
    // have set are checked as well as those in `change.lines`.
    QList<int> accounts;
    for (const Hlaknif& line : writes.lines)
        accounts.append(line.ucet);
    if (const auto fault = missingAccountFault(books, accounts, holds))
        throw Refusal(*fault);

    Faktury& row = writes.invoice;
    lowerRemainder(row, change.amount, currencyAmount);
    if (change.recordsPayment) {
        row.pcafa = change.amount;
        row.zpufa = change.kind;
        row.ozbfa = change.code;
        row.zplfa = date;
        row.cvufa = change.number;
    }
    return writes;
}

Plafa logRow(const Station& station, const QString& kind, Period period)
{
    return {.zdatum = station.datum, .zobd = period, .zplatba = kind};
}

// Fills only the payment's half of the row. The amounts are left to the caller, which knows how
// much of the payment was used.
void describe(Plafa& row, const Payment& payment)
{
    row.zidpl = payment.id;
    row.zobdpl = payment.period;
    row.zoznpl = payment.code;
    row.zcvupl = static_cast<int>(payment.number);
    row.zporpl = payment.item;
    row.zcispl = payment.symbol;
    row.zdatpl = payment.date;
    row.zadrpl = payment.text;
    row.zuctpl = payment.counterAccount;
    row.zmenapl = payment.currency;
}

void describe(Plafa& row, const Faktury& invoice)
{
    row.zidfa = invoice.id;
    row.zsmefa = invoice.smefa;
    row.zobdfa = invoice.obdfa;
    row.zdrufa = invoice.drufa;
    row.zsbofa = invoice.sbofa;
    row.zcisfa = invoice.cisfa;
    row.zprifa = invoice.prifa;
    row.zdatfa = invoice.datfa;
    row.zcfmfa = invoice.cfmfa;
    row.zad1fa = invoice.ad1fa;
    row.zad2fa = invoice.ad2fa;
    row.zuctfa = invoice.uctfa;
    row.zmenafa = invoice.menafa;
}

// With 25000 crowns and 1000 of the currency left, an amount of 10000 takes 1000 * 10000 / 25000 =
// 400.00. Multiplying before dividing rounds only once. The full amount returns the stored
// remainder without any division, so no odd cent stays behind, and a zero crown remainder returns
// early because it would be the divisor.
Decimal currencyShare(const Faktury& invoice, const Decimal& amount)
{
    if (!invoice.cizmfa || invoice.zbyfa.isZero())
        return {};
    if (amount == invoice.zbyfa)
        return invoice.zbyfam;
    return partOfCurrency(divide(invoice.zbyfam * amount, invoice.zbyfa, 2), invoice.zbyfam);
}

// The crowns must fall first, because a CZK invoice copies the new crown remainder. An invoice
// with 0 crowns but 0.50 of its currency left stays open, and an amount that brings a remainder
// back clears the settled mark.
void lowerRemainder(Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount)
{
    invoice.zbyfa -= amount;
    invoice.zbyfam = invoice.cizmfa ? invoice.zbyfam - currencyAmount : invoice.zbyfa;
    invoice.zrufa = invoice.zbyfa.isZero() && invoice.zbyfam.isZero();
}

} // namespace obrix::posting

/*
 * Gathers the journal lines of one operation and writes them together once each period balances.
 * The functions that return a Posting choose the document key and note for a payment, an invoice
 * or a saldo operation; add() then copies that key into each new line and fills in the rest by the
 * company's settings. postPayment() puts the lines and the payment's lowered remainders into one
 * transaction, so that neither is stored without the other.
 */
#include "posting/rules/journal_writer.h"

#include "framework/values/errors.h"
#include "framework/values/unique_names.h"

#include <map>

namespace obrix::posting {

namespace {

QString documentType(const Faktury& invoice)
{
    return "F" + letterOf(bookOfSide(invoice.smefa));
}

QString noteOf(const Dod& company, const Faktury& invoice)
{
    const bool firstLine = bookOfSide(invoice.smefa) == Book::Suppliers ? company.dpozndf : company.dpoznof;
    return firstLine ? invoice.ad1fa : invoice.ad2fa;
}

} // namespace

Posting::Posting(Books& books, Hlaknif key, Period earliest) : Posting(books, books.dod.row(), std::move(key), earliest)
{}

Posting::Posting(Books& books, Dod company, Hlaknif key, Period earliest)
    : books_(books), company_(std::move(company)), key_(std::move(key)), earliest_(earliest)
{
    // The station's date and user replace whatever the caller's key holds for them.
    key_.dat = books.station.datum;
    key_.uzivatel = books.station.uz_cislo;
}

Posting& Posting::settling(const Faktury& invoice)
{
    // add() copies key_ into each line, so an invoice named later would be missing from the lines
    // already gathered.
    ensure(lines_.empty(), "the invoice is named before the first line");
    key_.styp = documentType(invoice);
    key_.sdruh = invoice.drufa;
    key_.sobdobi = invoice.obdfa;
    key_.sintcis = invoice.sbofa;
    key_.svars = invoice.cisfa;
    key_.sid = invoice.id;
    return *this;
}

Posting& Posting::add(Period period, const PostingLine& line)
{
    if (!hasAmount(line) && key_.dtyp != "UC")
        return *this;

    Hlaknif& entry = lines_.emplace_back(key_);
    if (key_.dtyp == "UC")
        entry.id_radku = newLineId();
    // A period before earliest_ is lifted to it: with an invoice of May, a line meant for March of
    // that year goes into May.
    entry.obdobi = std::max(period, earliest_);
    entry.ucet = line.ucet;
    entry.md = line.md.round(2);
    entry.dal = line.dal.round(2);

    // The settings as the books hold them, not this station's copy: another station may have changed them since.
    const AccountDimensions dimensions =
        company_.dstr || company_.dzak ? dimensionsOf(books_, line.ucet) : AccountDimensions{};
    // An account that takes no centre gets the company's drez, whereas a job that the account does
    // not take is left out.
    if (company_.dstr)
        entry.str = dimensions.takesCentre ? line.str : company_.drez;
    if (company_.dzak && dimensions.takesJob)
        entry.zak = line.zak;
    if (company_.dsparzn)
        entry.sparzn = line.sparzn;
    if (company_.ed_pozn && !line.pozn.isEmpty()) {
        entry.pozn = line.pozn;
        entry.ipozn = true;
    }
    return *this;
}

Posting& Posting::add(Period period, const PrePosting& lines)
{
    // Lines without an amount are dropped here even for a saldo operation, which keeps them when
    // they are added singly.
    for (const PostingLine& line : lines)
        if (hasAmount(line))
            add(period, line);
    return *this;
}

Posting& Posting::add(Period period, Side side, const Allocation& where, const Decimal& amount)
{
    return add(period, lineOn(side, where, amount));
}

Decimal Posting::difference() const
{
    Decimal difference;
    for (const Hlaknif& line : lines_)
        difference += line.md - line.dal;
    return difference;
}

std::vector<Hlaknif> Posting::takeBalanced()
{
    // 100 on MD in one period and 100 on DAL in the next give a difference() of zero but are
    // refused here, as each period must balance alone.
    std::map<Period, Decimal> differences;
    for (const Hlaknif& line : lines_)
        differences[line.obdobi] += line.md - line.dal;
    for (const auto& [period, difference] : differences)
        if (!difference.isZero())
            throw Refusal(imbalanceText(difference), Refusal::Style::Stop);
    // Emptying the posting keeps a second call from handing out the same lines again; after a
    // refusal they are still there.
    return std::exchange(lines_, {});
}

void Posting::commit(const PostingLocks&)
{
    std::vector<Hlaknif> lines = takeBalanced();
    books_.transaction([&] { books_.hlaknif.appendAll(lines); });
}

QString newLineId()
{
    return "L" + uniqueName();
}

Posting postingOf(Books& books, const Payment& payment)
{
    return postingOf(books, books.dod.row(), payment);
}

Posting postingOf(Books& books, const Dod& company, const Payment& payment)
{
    const bool byDescription = payment.book == Book::Cash && company.dpoznpo;
    return {books,
            company,
            {.pozn = byDescription ? payment.description : payment.text,
             .dtyp = documentType(payment),
             .ddruh = payment.code,
             .dobdobi = payment.period,
             .dintcis = payment.number,
             .dpor = payment.item,
             .dvars = payment.symbol,
             .did = payment.id}};
}

Posting uctpoklp(Books& books, const Pokladna& document)
{
    return postingOf(books, Payment::of(document));
}

Posting uctbankp(Books& books, const Platby& item)
{
    return postingOf(books, Payment::of(item));
}

Posting uctfaktp(Books& books, const Faktury& invoice)
{
    return {books,
            {.pozn = noteOf(books.dod.row(), invoice),
             .dtyp = documentType(invoice),
             .ddruh = invoice.drufa,
             .dobdobi = invoice.obdfa,
             .dintcis = invoice.sbofa,
             .dvars = invoice.cisfa,
             .did = invoice.id},
            invoice.obdfa};
}

Posting uctfakts(Books& books, const Faktury& invoice)
{
    return uctfakts(books, books.dod.row(), invoice);
}

Posting uctfakts(Books& books, const Dod& company, const Faktury& invoice)
{
    // The document is just the type UC, and the invoice goes in as the counter document. That type
    // is what makes add() keep a line without an amount and give each line an ID.
    return Posting(books, company, {.pozn = noteOf(company, invoice), .dtyp = "UC"}, invoice.obdfa).settling(invoice);
}

void postPayment(Books& books, const Payment& payment, const PrePosting& lines, Period period, const Decimal& amount,
                 const Decimal& currencyAmount, const PostingLocks& locks)
{
    books.transaction([&] {
        // The new state is worked out from the row read again, not from the caller's copy. An
        // unbalanced posting throws in commit(), before the state is stored.
        Payment now = rereadUnchanged(books, payment);
        postingOf(books, now).add(period, lines).commit(locks);
        now.state = postedState(now.state, amount, currencyAmount);
        storeState(books, now);
    });
}

PaymentState postedState(PaymentState state, const Decimal& amount, const Decimal& currencyAmount)
{
    state.remainder -= amount;
    // A remainder of 1000 less 250 stays open at 750. Less 1000 it is posted, and the currency
    // remainder is then cleared whatever currencyAmount is, so that no rounding difference is left
    // on a finished payment.
    state.isPosted = state.remainder.isZero();
    state.currencyRemainder = state.isPosted ? Decimal() : state.currencyRemainder - currencyAmount;
    state.invoiceType = "UC";
    state.invoiceNumber = 0;
    return state;
}

void postPayment(Books& books, const Payment& payment, const PrePosting& lines, Period period,
                 const PostingLocks& locks)
{
    postPayment(books, payment, lines, period, payment.state.remainder, payment.state.currencyRemainder, locks);
}

} // namespace obrix::posting

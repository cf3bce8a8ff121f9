/*
 * Builds balanced lists of posting lines for payments and invoices. A Builder starts with the
 * document's own line, collects VAT and other lines on either side, and ends with balancedOn,
 * which puts what is missing on one counter allocation. Each line passes through vlozdok, so the
 * balance is taken from amounts already rounded. Payments share paymentWithVat and invoices share
 * invoiceLines; storing the finished list is left to the caller.
 */
#include "posting/rules/pre_posting.h"

namespace obrix::posting {

namespace {

/// Collects the lines that stand against a document's own line.
class Builder {
public:
    Builder(const Station& station, Side ownSide, const Allocation& own, const Decimal& amount)
        : station_(station), ownSide_(ownSide), own_(own)
    {
        // Added first, so that the own line leads the list. With a zero amount vlozdok drops it,
        // and the list starts with a later line or stays empty.
        with(own.account, amount, true);
    }

    /// These two take the centre and job of the own line.
    void with(int account, const Decimal& amount, bool locked = false)
    {
        add(ownSide_, {account, own_.centre, own_.job}, amount, locked);
    }
    void against(int account, const Decimal& amount, bool locked = false)
    {
        add(opposite(ownSide_), {account, own_.centre, own_.job}, amount, locked);
    }

    void add(Side side, const Allocation& where, const Decimal& amount, bool locked = false)
    {
        PostingLine line = lineOn(side, where, amount);
        line.zamk = locked;
        vlozdok(station_, lines_, line);
    }

    // Must come last, since the amount is worked out from the lines collected so far. A receipt of
    // 1210 with 210 VAT has Md 1210 and Dal 210, so the counter line gets Dal 1000. When the sides
    // already agree, no line is added.
    PrePosting balancedOn(const Allocation& counter)
    {
        add(opposite(ownSide_), counter, balancingAmount(lines_, opposite(ownSide_)));
        return lines_;
    }

private:
    const Station& station_;
    Side ownSide_;
    Allocation own_;
    PrePosting lines_;
};

Builder paymentWithVat(Books& books, const Payment& payment, const Decimal& amount, const PaymentAccounts& accounts)
{
    // The amount of an expense is signed negative, so -1210 becomes 1210 on Dal.
    Builder lines(books.station, sideOf(payment), {payment.state.account, payment.centre},
                  payment.isReceipt ? amount : -amount);
    if (!payment.vat)
        return lines;

    const VatSplit& vat = *payment.vat;
    const bool locked = payment.book == Book::Bank;
    // A receipt gets output VAT, an ordinary expense input VAT. A self-assessed expense gets both:
    // 210 on Dal and 210 on Md cancel out, so its counter line still carries the full amount.
    if (payment.isReceipt || isSelfAssessed(books, vat.kind)) {
        lines.add(Side::Dal, {accounts.outputVat1, payment.centre}, vat.vat1, locked);
        lines.add(Side::Dal, {accounts.outputVat2, payment.centre}, vat.vat2, locked);
    }
    if (!payment.isReceipt) {
        lines.against(accounts.inputVat1, vat.vat1, locked);
        lines.against(accounts.inputVat2, vat.vat2, locked);
    }
    return lines;
}

/// The two parts of a base make up the base: the rest account takes what the rounded share leaves of it.
void addShares(Builder& lines, const Decimal& base, const Decimal& share, int shareAccount, int restAccount)
{
    // Without a share neither line is added, and the base ends up in the balancing line.
    if (share.isZero())
        return;
    // For a base of 10.01 and a share of 0.25 the product 2.5025 is rounded to 2.50, and the rest
    // account gets 7.51.
    const Decimal shared = (base * share).round(2);
    lines.against(shareAccount, shared);
    lines.against(restAccount, base - shared);
}

/// Goods that a shop keeps at their selling price.
void addAtSellingPrice(Builder& lines, const Faktury& invoice, const Drufakt& type)
{
    if (type.zak1fa.isZero())
        return;
    // With casfa 1310, casfa0 100, VAT 210 and zak1fa 1.3 the lines are 100, 1210 × 1.3 = 1573 and
    // -210. With the VAT line of 210 that makes Md 1673 against the own Dal 1310, so the balancing
    // line puts -363 on prefa.
    lines.against(type.zby2fa, invoice.casfa0);
    lines.against(type.pre1fa, (invoice.casfa - invoice.casfa0) * type.zak1fa);
    lines.against(type.zby1fa, -(invoice.danfa1 + invoice.danfa2));
}

} // namespace

Side sideOf(const Payment& payment)
{
    return payment.isReceipt ? Side::Md : Side::Dal;
}

PostingLine lineOn(Side side, const Allocation& where, const Decimal& amount)
{
    PostingLine line{where.account, where.centre, where.job};
    (side == Side::Md ? line.md : line.dal) = amount;
    return line;
}

bool hasAmount(const PostingLine& line)
{
    return !line.md.isZero() || !line.dal.isZero();
}

Decimal differenceOf(const PrePosting& lines)
{
    Decimal difference;
    for (const PostingLine& line : lines)
        difference += line.md - line.dal;
    return difference;
}

Decimal balancingAmount(const PrePosting& lines, Side side)
{
    return side == Side::Dal ? differenceOf(lines) : -differenceOf(lines);
}

QString imbalanceText(const Decimal& difference)
{
    return "Rozdíl ve stranách MD-DAL " + difference.toString(2) + " .";
}

void vlozdok(const Station& station, PrePosting& lines, PostingLine line)
{
    // Rounded before the test for an amount, so 0.004 becomes zero and adds no line.
    line.md = line.md.round(2);
    line.dal = line.dal.round(2);
    if (!station.cfstr)
        line.str = 0;
    if (!station.cfzak)
        line.zak.clear();
    if (hasAmount(line))
        lines.push_back(line);
}

PrePosting prePostPayment(Books& books, const Payment& payment, const Decimal& amount,
                          const std::optional<Allocation>& target)
{
    const PaymentAccounts accounts = accountsOf(books, payment);
    const bool cashReceipt = payment.book == Book::Cash && payment.isReceipt;
    // A cash receipt takes the centre that comes with its accounts, other payments their own. A
    // given target replaces account, centre and job together.
    const Allocation usual{accounts.counter, cashReceipt ? accounts.centre : payment.centre};
    return paymentWithVat(books, payment, amount, accounts).balancedOn(target.value_or(usual));
}

PrePosting prePostByRule(Books& books, const Platby& item, const Predkb& rule)
{
    return prePostByRule(books, item, rule, accountsOf(books, Payment::of(item)));
}

PrePosting prePostByRule(Books& books, const Platby& item, const Predkb& rule, const PaymentAccounts& accounts)
{
    const Payment payment = Payment::of(item);
    Builder lines = paymentWithVat(books, payment, item.zbypl, accounts);
    // A negative amount on the own side lowers what the counter line must carry. A receipt of 1210
    // with 210 VAT and zalpl 500 gives Md 1210 and -500 against Dal 210, which leaves Dal 500 for
    // aucetpk.
    if (payment.vat)
        lines.add(sideOf(payment), {rule.uct_zal, rule.strpk}, -item.zalpl);
    return lines.balancedOn({rule.aucetpk, rule.strpk, rule.zakpk});
}

namespace {

PrePosting invoiceLines(Books& books, const Faktury& invoice, const QString& job, bool onOwnAccount)
{
    Drufakt type = books.drufakt.find(Drufakt::Drufa == invoice.drufa).value_or(Drufakt{});
    // A zero anufa leaves the account of the type in place.
    if (onOwnAccount && invoice.anufa != 0)
        type.uctfa = invoice.anufa;
    const bool received = bookOfSide(invoice.smefa) == Book::Suppliers;
    Builder lines(books.station, received ? Side::Dal : Side::Md, {type.uctfa, invoice.strfa, job}, invoice.casfa);

    if (received && isSelfAssessed(books, invoice.dddfa)) {
        lines.with(type.ud1fap, invoice.danfa1);
        lines.with(type.ud2fap, invoice.danfa2);
    }
    lines.against(type.ud1fa, invoice.danfa1);
    lines.against(type.ud2fa, invoice.danfa2);

    if (received && type.cendfa) {
        addAtSellingPrice(lines, invoice, type);
    } else {
        addShares(lines, invoice.casfa1, type.zak1fa, type.pre1fa, type.zby1fa);
        addShares(lines, invoice.casfa2, type.zak2fa, type.pre2fa, type.zby2fa);
    }
    return lines.balancedOn({type.prefa, invoice.strfa, job});
}

} // namespace

PrePosting prePostInvoice(Books& books, const Faktury& invoice, const QString& job)
{
    return invoiceLines(books, invoice, job, false);
}

PrePosting prePostStoredInvoice(Books& books, const Faktury& invoice)
{
    return invoiceLines(books, invoice, {}, true);
}

} // namespace obrix::posting

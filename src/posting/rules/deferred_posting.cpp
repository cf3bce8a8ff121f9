/*
 * Posts part or all of a stored payment in its deferred period, and builds the account texts that
 * lists and prints show for it. In postDeferred() one transaction covers the checks and the
 * writing: the accounts first, then the payment read again, then the lines, and last
 * postPayment(), which takes both remainders down. A refusal at one of the checks comes before
 * anything is written.
 */
#include "posting/rules/deferred_posting.h"

#include "framework/values/text.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/pre_posting_check.h"

namespace obrix::posting {

namespace {

Decimal currencyPart(Books& books, const Payment& payment, const PartialAmount& part)
{
    if (payment.book == Book::Cash)
        return payment.isForeign ? part.currencyAmount : Decimal();
    // At the item's own rate, from its amount as stored: a crown item from a statement file holds none in a currency,
    // so its currency remainder stays as it is.
    const Platby item = books.platby.read(payment.recno);
    // With an item of 2500 crowns stored as 100 in its currency, a part of 1000 takes 1000 * 100 /
    // 2500 = 40.00 off the currency remainder.
    return item.caspl.isZero() ? Decimal() : divide(part.amount * item.casplm, item.caspl, 2);
}

void refuseUnpostableLines(Books& books, const PrePosting& lines, PostedLines made)
{
    if (made == PostedLines::Edited) {
        if (auto refused = prePostingFault(books, lines))
            throw *refused;
        return;
    }
    // Unseen lines are refused for their account alone: a fault in another part, or on a line
    // without an amount, lets the posting go on.
    for (const PostingLine& line : lines)
        if (const auto fault = checkPostingLine(books, {line.ucet, line.str, line.zak});
            hasAmount(line) && fault && fault->part == AllocationFault::Part::Account)
            throw Refusal(fault->message, Refusal::Style::Stop);
}

} // namespace

void postDeferred(Books& books, const Payment& payment, const PrePosting& lines, const PartialAmount& part,
                  const PostingLocks& locks, PostedLines made)
{
    books.transaction([&] {
        accountsOf(books, payment);
        rereadUnchanged(books, payment);
        refuseUnpostableLines(books, lines, made);
        postPayment(books, payment, lines, deferredPeriod(books, payment), part.amount,
                    currencyPart(books, payment, part), locks);
    });
}

bool namesOnlyKnownAccounts(Books& books, const PrePosting& lines)
{
    // An account of 0 counts as unknown, and an empty pre-posting passes.
    return std::ranges::all_of(
        lines, [&](const PostingLine& line) { return line.ucet != 0 && masterdata::findAccount(books, line.ucet); });
}

QString listedKonto(const Station& station, const Payment& payment)
{
    QString account = masterdata::accountText(station, payment.state.account);
    if (!station.cfstr)
        return account;
    return account + u'/' + (payment.centre == 0 ? QString() : padLeft(payment.centre, 3));
}

int listedKontoChars(const Station& station)
{
    // The 4 is the slash and a centre padded to three characters.
    return masterdata::accountDigits(station) + (station.cfstr ? 4 : 0);
}

QString printedKonto(const Station& station, const Payment& payment)
{
    return (payment.state.passedClosing ? " " : "N") + masterdata::accountText(station, payment.state.account) + u'/' +
           padLeft(payment.centre, 3);
}

} // namespace obrix::posting

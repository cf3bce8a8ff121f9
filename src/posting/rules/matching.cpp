/*
 * Finds what a payment belongs to, an invoice or a rule for bank items, and posts it accordingly.
 * For a rule, rulePosting() works on a copy of the item: it adopts the rule's fields, makes the
 * lines, lowers the state and fills a log row, but stores nothing. ruleWrites() turns an unusable
 * account into a refusal, completeRuleWrites() into an empty result, and postByRule() stores item,
 * lines and log row in one transaction.
 */
#include "posting/rules/matching.h"

#include "masterdata/rules/accounts.h"
#include "posting/rules/allocation.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"
#include "posting/rules/vat_balance.h"

namespace obrix::posting {

namespace {

bool fits(const Predkb& rule, const Platby& item)
{
    const auto admits = [](const auto& wanted, const auto& actual) { return wanted == 0 || wanted == actual; };
    const QString account = rule.ucetpk.trimmed();
    // The accounts must be equal even when blank, and blank ones are enough only if the rule names
    // a vspk. A 0 in the other criteria admits everything: a rule with vspk 123 and the rest 0
    // takes an item with cispl 123 whatever its konpl or amount.
    return account == item.uctpl.trimmed() && (!account.isEmpty() || rule.vspk != 0) && admits(rule.kspk, item.konpl) &&
           admits(rule.vspk, item.cispl) && admits(rule.sppk, item.spepl) && admits(rule.caspl, item.caspl);
}

/// False when, read again, no rule fits the item any more.
bool postByRule(Books& books, const Payment& listed, const PostingLocks&)
{
    return books.transaction([&] {
        rereadUnchanged(books, listed);
        const Platby stored = books.platby.read(listed.recno);
        // Another station may have changed or removed the rule since it was found.
        const std::optional<Predkb> rule = findRule(books, stored);
        if (!rule)
            return false;
        RuleWrites writes =
            ruleWrites(books, books.dod.row(), stored, *rule, accountsOf(books, listed), deferredPeriod(books, listed));
        // Nothing is stored before this point, so a refusal or a missing rule leaves the item, the
        // journal and the log as they were.
        books.platby.update(stored, writes.item);
        books.hlaknif.appendAll(writes.lines);
        books.plafa.append(writes.logged);
        return true;
    });
}

/// What posting by the rule writes, or none when a line would go to account 0 or to one that the chart lacks, such as
/// an account removed after the rule was made; `unusable` is then that account.
std::optional<RuleWrites> rulePosting(Books& books, const Dod& company, const Platby& item, const Predkb& rule,
                                      const PaymentAccounts& accounts, Period period, int& unusable,
                                      const ChartHolds& holds = {})
{
    RuleWrites writes{.item = item};
    adoptRule(writes.item, rule, company);
    const PrePosting lines = prePostByRule(books, writes.item, rule, accounts);
    for (const PostingLine& line : lines)
        if (line.ucet == 0 || !(holds ? holds(line.ucet) : masterdata::findAccount(books, line.ucet).has_value())) {
            unusable = line.ucet;
            return std::nullopt;
        }
    // Taken from the item as it was before the rule changed it, so that the log row describes the
    // payment as listed; the lines get their document key and note from the adopted item.
    const Payment listed = Payment::of(item);
    writes.lines = postingOf(books, company, Payment::of(writes.item)).add(period, lines).takeBalanced();
    writes.item.state() = postedState(writes.item.state(), listed.state.remainder, listed.state.currencyRemainder);

    Plafa& logged = writes.logged;
    logged = logRow(books.station, letterOf(Book::Bank), period);
    describe(logged, listed);
    logged.zmenapl.clear();
    logged.zcaspl = listed.state.remainder;
    logged.zsmefa = "U";
    logged.zdrufa = "UC";
    return writes;
}

} // namespace

std::optional<Faktury> findPaidInvoice(Books& books, const Payment& payment)
{
    const Decimal tolerance = books.dod.row().dcaza;
    // Where several invoices match, the first that the query returns is taken.
    for (const Faktury& invoice : books.faktury.where(Faktury::Cisfa == payment.symbol && !Faktury::Zrufa).rows())
        if (isPaidBy(invoice, payment, tolerance))
            return invoice;
    return std::nullopt;
}

bool isPaidBy(const Faktury& invoice, const Payment& payment, const Decimal& tolerance)
{
    // On side D the sign is turned: with a tolerance of 5 and a zbyfa of 1000, a remainder of -998
    // counts as 998 and pays the invoice, while one of 998 counts as -998 and is 1998 away.
    const Decimal paid = invoice.smefa.trimmed() == "D" ? -payment.state.remainder : payment.state.remainder;
    return invoice.cisfa == payment.symbol && !invoice.zrufa && (invoice.zbyfa - paid).abs() <= tolerance;
}

std::optional<Predkb> findRule(Books& books, const Platby& item)
{
    return findRule(books.predkb.rows(), item);
}

std::optional<Predkb> findRule(std::span<const Predkb> rules, const Platby& item)
{
    for (const Predkb& rule : rules)
        if (fits(rule, item))
            return rule;
    return std::nullopt;
}

RuleWrites ruleWrites(Books& books, const Dod& company, const Platby& item, const Predkb& rule,
                      const PaymentAccounts& accounts, Period period)
{
    int unusable = 0;
    std::optional<RuleWrites> writes = rulePosting(books, company, item, rule, accounts, period, unusable);
    if (writes) {
        // The check needs the adopted item, since adoptRule() decides whether it is of type D at
        // all.
        if (!hasKnownTaxKind(books, writes->item))
            throw Refusal("V předkontaci " + rule.nazevpk + " je druh daňového dokladu " + writes->item.dddpl +
                          ", který není v seznamu.");
        if (!hasKnownCodes(books, company, rule))
            throw Refusal("V předkontaci " + rule.nazevpk + " je středisko nebo zakázka, které nejsou v seznamu.");
        return std::move(*writes);
    }
    // 0 means that a line has no account; another number is an account that the chart lacks.
    if (unusable == 0)
        throw Refusal("V předkontaci " + rule.nazevpk + " chybí účet.");
    throw Refusal("V předkontaci " + rule.nazevpk + " je účet " + QString::number(unusable) +
                  ", který není v účtovém rozvrhu.");
}

std::optional<RuleWrites> completeRuleWrites(Books& books, const Dod& company, const Platby& item, const Predkb& rule,
                                             const PaymentAccounts& accounts, Period period, const ChartHolds& holds)
{
    int unusable = 0;
    // Only an unusable account gives an empty result. Lines that do not balance still throw, and
    // the tax kind and codes are not checked here.
    return rulePosting(books, company, item, rule, accounts, period, unusable, holds);
}

bool hasKnownCodes(Books& books, const Dod& company, const Predkb& rule)
{
    // The advance line takes the rule's centre and no job.
    const auto isKnown = [&](int account, const QString& job) {
        // A code matters only where the company keeps that dimension and the account takes it: a
        // centre 12 missing from the list is no obstacle on an account without centres.
        const AccountDimensions dimensions = dimensionsOf(books, account);
        return (rule.strpk == 0 || !company.dstr || !dimensions.takesCentre ||
                books.str.find(Str::Scis == rule.strpk).has_value()) &&
               (job.trimmed().isEmpty() || !company.dzak || !dimensions.takesJob ||
                books.uzakaz.find(Uzakaz::Zcis == job).has_value());
    };
    return isKnown(rule.aucetpk, rule.zakpk) && (rule.uct_zal == 0 || isKnown(rule.uct_zal, {}));
}

bool hasKnownTaxKind(Books& books, const Platby& adopted)
{
    return adopted.cddpl != 0 || adopted.typpl != "D" || isKnownTaxKind(books, adopted.dddpl);
}

Predkb ruleLearnedFrom(const Platby& item)
{
    // The amount keeps its sign in caspl and loses it in caspl0: an item of -500 gives -500 and
    // 500. With a caspl other than 0 the rule fits only items of that very amount. The account
    // aucetpk is not filled in here.
    return {.ucetpk = item.uctpl,
            .nazevpk = item.adrpl,
            .kspk = item.konpl,
            .vspk = item.cispl,
            .sppk = item.spepl,
            .caspl = item.caspl,
            .typpl = "U",
            .caspl0 = item.caspl.abs()};
}

void adoptRule(Platby& item, const Predkb& rule, const Dod& company)
{
    // The partner, the type and the VAT of an item that carries a tax document are what the document states.
    if (item.cddpl != 0)
        return;
    item.cfmpl = rule.cfmpl;
    // A rule for any amount, with caspl 0, makes the item U even if the rule itself is of type D,
    // and the item's VAT then stays as it was.
    item.typpl = company.ddph && rule.typpl == "D" && !rule.caspl.isZero() ? "D" : "U";
    if (item.typpl == "D")
        item.vat() = rule.vat();
}

bool pairAutomatically(Books& books, const Payment& payment, const PostingLocks& locks, Pairing pairing)
{
    const auto invoice = pairing == Pairing::RulesOnly ? std::nullopt : findPaidInvoice(books, payment);
    if (invoice) {
        // A found invoice whose periods forbid pairing ends the attempt; the rules are not tried
        // in its place.
        if (periodsForbidPairing(books.dod.row(), payment.book, *invoice))
            return false;
        settle(books, payment, *invoice, Settlement::of(books, payment, *invoice), deferredPeriod(books, payment),
               locks);
        return true;
    }
    // Cash documents never reach the rules. The rule found here only decides whether to go on:
    // postByRule() looks again inside its transaction and posts by what it finds then.
    return payment.book == Book::Bank && findRule(books, books.platby.read(payment.recno)) &&
           postByRule(books, payment, locks);
}

} // namespace obrix::posting

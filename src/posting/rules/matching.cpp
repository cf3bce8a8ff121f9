#include "posting/rules/matching.h"

#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::posting {

namespace {

bool fits(const Predkb& rule, const Platby& item)
{
    const auto admits = [](const auto& wanted, const auto& actual) { return wanted == 0 || wanted == actual; };
    const QString account = rule.ucetpk.trimmed();
    return account == item.uctpl.trimmed() && (!account.isEmpty() || rule.vspk != 0) && admits(rule.kspk, item.konpl) &&
           admits(rule.vspk, item.cispl) && admits(rule.sppk, item.spepl) && admits(rule.caspl, item.caspl);
}

void postByRule(Books& books, const Payment& listed, const Predkb& rule, const PostingLocks& locks)
{
    books.transaction([&] {
        const Platby item = books.platby.edit(listed.recno, [&](Platby& row) { adoptRule(row, rule); });
        const PrePosting lines = prePostByRule(books, item, rule);
        if (std::ranges::count(lines, 0, &PostingLine::ucet) > 0)
            throw Refusal("V předkontaci " + rule.nazevpk + " chybí účet.");
        const Period period = deferredPeriod(books, listed);
        postPayment(books, listed, lines, period, locks);

        Plafa logged = logRow(books.station, letterOf(Book::Bank), period);
        describe(logged, listed);
        logged.zmenapl.clear();
        logged.zcaspl = listed.state.remainder;
        logged.zsmefa = "U";
        logged.zdrufa = "UC";
        books.plafa.append(logged);
    });
}

} // namespace

std::optional<Faktury> findPaidInvoice(Books& books, const Payment& payment)
{
    const Decimal tolerance = books.dod.row().dcaza;
    const auto isLeft = [&](const Decimal& amount) {
        return between(Faktury::Zbyfa, amount - tolerance, amount + tolerance);
    };
    const Decimal paid = payment.state.remainder;
    return books.faktury.find(Faktury::Cisfa == payment.symbol && !Faktury::Zrufa &&
                              ((Faktury::Smefa != "D" && isLeft(paid)) || (Faktury::Smefa == "D" && isLeft(-paid))));
}

std::optional<Predkb> findRule(Books& books, const Platby& item)
{
    for (const Predkb& rule : books.predkb.rows())
        if (fits(rule, item))
            return rule;
    return std::nullopt;
}

Predkb ruleLearnedFrom(const Platby& item)
{
    return {.ucetpk = item.uctpl,
            .nazevpk = item.adrpl,
            .kspk = item.konpl,
            .vspk = item.cispl,
            .sppk = item.spepl,
            .caspl = item.caspl,
            .typpl = "U",
            .caspl0 = item.caspl.abs()};
}

void adoptRule(Platby& item, const Predkb& rule)
{
    item.cfmpl = rule.cfmpl;
    item.typpl = rule.typpl == "D" && !rule.caspl.isZero() ? "D" : "U";
    if (item.typpl == "D")
        item.vat() = rule.vat();
}

bool pairAutomatically(Books& books, const Payment& payment, const PostingLocks& locks)
{
    if (const auto invoice = findPaidInvoice(books, payment)) {
        if (periodsForbidPairing(books.dod.row(), payment.book, *invoice))
            return false;
        settle(books, payment, *invoice, Settlement::of(books, payment, *invoice), deferredPeriod(books, payment),
               locks);
        return true;
    }
    const auto rule = payment.book == Book::Bank ? findRule(books, books.platby.read(payment.recno)) : std::nullopt;
    if (rule)
        postByRule(books, payment, *rule, locks);
    return rule.has_value();
}

} // namespace obrix::posting

/*
 * Lists the holdings kept in a foreign currency, prepares a revaluation of one of them, and stores
 * and posts the resulting difference. The caller fills a Revaluation through propose and the
 * user's input, and revaluationFault checks it. Then revalue checks it again under locks, lets the
 * given writer store the document, and posts that document against the counter account.
 */
#include "posting/rules/revaluation.h"

#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/journal_writer.h"

namespace obrix::posting {

std::vector<CurrencyHolding> currencyHoldings(Books& books, Book book)
{
    std::vector<CurrencyHolding> holdings;
    for (const Holding& holding : holdingsOf(books, book))
        if (holding.foreign)
            holdings.push_back({.code = holding.code,
                                .name = holding.name,
                                .currency = holding.currency,
                                .account = holding.account,
                                .balance = holding.balance,
                                .currencyBalance = holding.currencyBalance});
    return holdings;
}

void Revaluation::propose(Books& books, const CurrencyHolding& next)
{
    const auto currency = books.meny.find(Meny::Mena == next.currency);
    if (!currency || currency->mnozst == 0)
        throw Refusal("Měna s označením " + next.currency + " není v číselníku cizích měn !");
    holding = next;
    rate = currency->kurs;
    units = masterdata::meny_mno(books, next.currency);
    counterAccount = 0;
}

std::optional<Refusal> revaluationFault(Books& books, const Revaluation& revaluation)
{
    if (obdobi(revaluation.date) != openPeriodOf(revaluation.book)(books.dod.row()))
        return Refusal("Datum neleží v aktuálním období !");
    if (revaluation.rate < 0)
        return Refusal(masterdata::negativeRate);
    if (revaluation.rate.isZero())
        return Refusal({}, Refusal::Style::Silent);
    // Zero stands for an account not yet chosen, as propose leaves the counter account, and is
    // refused without a lookup.
    for (const int account : {revaluation.holding.account, revaluation.counterAccount})
        if (account == 0 || !masterdata::findAccount(books, account))
            return Refusal("Chybné zadání účtů", Refusal::Style::Passing);
    return std::nullopt;
}

void revalue(Books& books, const Revaluation& revaluation, const DifferenceWriter& write)
{
    // Taken before the transaction and released after it, so the locks still hold when the work is
    // committed or rolled back.
    const PostingLocks locks = zamkni_hkf(books, letterOf(revaluation.book));
    books.transaction([&] {
        if (const auto refused = revaluationFault(books, revaluation))
            throw *refused;
        // The whole holding is compared, both balances included. A difference worked out from an
        // old balance would not bring the present one to its new value.
        if (std::ranges::count(currencyHoldings(books, revaluation.book), revaluation.holding) == 0)
            throw Refusal("Zůstatek mezitím změnil jiný uživatel.");
        requireUnitsAsShown(books, revaluation.holding.currency, revaluation.units, revaluation.rate,
                            {revaluation.holding.currencyBalance});
        // The document is written first, because the posting takes its amount, period and centre
        // from the payment that this returns.
        const Payment payment = write(books, revaluation, locks);
        const Allocation counter{revaluation.counterAccount, payment.centre};
        postPayment(books, payment, prePostPayment(books, payment, payment.amount, counter), payment.period, locks);
    });
}

} // namespace obrix::posting

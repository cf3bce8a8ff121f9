/*
 * Brings the open CZK remainders of one side's foreign invoices to a new rate. revalueInvoices
 * computes each new remainder with revaluedRemainder, has linesOf turn the difference into two
 * posting lines, and hands both to posting::settleInvoice; afterwards it corrects the stored row.
 * It all runs in one transaction, under posting locks that the caller passes in.
 */
#include "invoices/rules/revaluation.h"

#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/open_invoices.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"
#include <set>

namespace obrix::invoices {

namespace {

using posting::Side;

// Shared by the list of currencies and the revaluation itself, so that both go by the same
// invoices.
Where<Faktury> unsettledForeign(const QString& side)
{
    return posting::sideOf(side) && !Faktury::Zrufa && Faktury::Cizmfa;
}

/// The invoice's account takes the difference, negated, on the side opposite to its natural balance: credit for a
/// receivable, debit for a payable. So a rise of the remainder lands there as a negative amount, which the turnovers
/// and the posting check expect.
posting::PrePosting linesOf(const InvoiceRevaluation& revaluation, const Faktury& invoice, const Decimal& difference)
{
    // The two lines balance in either direction. A receivable that rises by 100 is a gain: -100
    // and +100, both on credit. One that falls by 100 is a loss: 100 on credit of the invoice's
    // account, 100 on debit of the loss account. For a payable, a rise is the loss.
    const bool received = revaluation.side == "D";
    const bool loss = received ? difference > 0 : difference < 0;
    const posting::Allocation own{invoice.anufa, invoice.strfa};
    const posting::Allocation counter{loss ? revaluation.lossAccount : revaluation.gainAccount, invoice.strfa};
    const auto line = [](Side side, const posting::Allocation& where, const Decimal& amount) {
        posting::PostingLine made = posting::lineOn(side, where, amount);
        made.pozn = "Kursový rozdíl";
        return made;
    };
    return {line(received ? Side::Md : Side::Dal, own, -difference),
            line(loss ? Side::Md : Side::Dal, counter, difference.abs())};
}

} // namespace

QStringList revaluedCurrencies(Books& books, const QString& side)
{
    std::set<QString> codes;
    books.faktury.where(unsettledForeign(side)).forEach([&](const Faktury& invoice) { codes.insert(invoice.menafa); });
    return {codes.begin(), codes.end()};
}

Decimal revaluedRemainder(const InvoiceRevaluation& revaluation, const Decimal& currencyRemainder)
{
    // 5000 of a currency quoted at 17.25 for 100 units gives 5000 * 17.25 / 100 = 862.50. Units of
    // 0 count as 1, which keeps the divisor from being zero.
    return divide(currencyRemainder * revaluation.rate, std::max(revaluation.units, 1), 2);
}

int revalueInvoices(Books& books, const InvoiceRevaluation& revaluation, const posting::PostingLocks& locks)
{
    if (revaluation.rate.isZero())
        throw Refusal("Kurs nesmí být nula");
    if (revaluation.rate < 0)
        throw Refusal(masterdata::negativeRate);
    return books.transaction([&] {
        // Both accounts must exist, even if the differences turn out to need only one of them.
        for (const int account : {revaluation.lossAccount, revaluation.gainAccount})
            if (account == 0 || !masterdata::findAccount(books, account))
                throw Refusal("Chybné zadání účtu");
        int changed = 0;
        const auto invoices =
            books.faktury.where(unsettledForeign(revaluation.side) && Faktury::Menafa == revaluation.currency);
        for (const Faktury& invoice : invoices.rows()) {
            posting::requireUnitsAsShown(books, revaluation.currency, revaluation.units, revaluation.rate,
                                         {invoice.zbyfam});
            const Decimal remainder = revaluedRemainder(revaluation, invoice.zbyfam);
            const Decimal difference = remainder - invoice.zbyfa;
            // An invoice already at its new value gets no lines and no log entry, and is not
            // counted.
            if (difference.isZero())
                continue;
            // The amount is what leaves the remainder, so a rise from 2500 to 2600 goes in as
            // -100. No currency amount is given, as only the CZK value changes.
            const posting::SaldoChange change{.amount = -difference,
                                              .lines = linesOf(revaluation, invoice, difference),
                                              .recordsPayment = false,
                                              .entered = revaluation.date,
                                              .logsInOpenPeriod = true};
            const Period period = posting::openPeriod(books, revaluation.side, invoice.drufa);
            const Faktury revalued = posting::settleInvoice(books, invoice, change, period, locks);
            // A new rate changes what is open in crowns, never whether the invoice is settled.
            books.faktury.edit(revalued, [&](Faktury& row) {
                // Only the stored rate is rounded to 3 places; the remainder was computed with the
                // rate as entered.
                row.zbykfa = revaluation.rate.round(3);
                row.zrufa = invoice.zrufa;
            });
            ++changed;
        }
        return changed;
    });
}

} // namespace obrix::invoices

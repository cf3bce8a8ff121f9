#pragma once

#include "framework/data/books.h"
#include "posting/rules/payment.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/settlement.h"

namespace obrix::posting {

/// The invoice that a payment is taken to pay: the first open one with its variable symbol, also when that is 0, whose
/// CZK remainder is within the company's tolerance of the payment's. The payment need not be stored.
std::optional<Faktury> findPaidInvoice(Books& books, const Payment& payment);
/// Whether the payment is taken to pay that open invoice of its variable symbol. A tax document, of cash or of the
/// bank, is taken too: settled with an ordinary invoice, it becomes that invoice's payment.
bool isPaidBy(const Faktury& invoice, const Payment& payment, const Decimal& tolerance);

/// The first pre-assignment rule that fits a bank item, which need not be stored.
std::optional<Predkb> findRule(Books& books, const Platby& item);
/// The same among rules that the caller has read.
std::optional<Predkb> findRule(std::span<const Predkb> rules, const Platby& item);
/// A new rule that fits the item and still lacks its account.
Predkb ruleLearnedFrom(const Platby& item);
/// Gives an item the rule's partner and type, and the VAT split of a tax-document rule with a fixed amount. An item
/// that carries a tax document keeps what its document states. A company that is no VAT payer (any more) gets a
/// universal document of a tax-document rule.
void adoptRule(Platby& item, const Predkb& rule, const Dod& company);

/// What posting a bank item by its rule writes: the item as the rule leaves it, its journal lines and the row of the
/// pairing log.
struct RuleWrites {
    Platby item;
    std::vector<Hlaknif> lines;
    Plafa logged;
};
/// From the item as it is stored now and its account's accounts, in the posting period; refuses a rule that lacks an
/// account, names one that the chart lacks, or posts with a kind, a centre or a job that their lists lack. Writes
/// nothing.
RuleWrites ruleWrites(Books& books, const Dod& company, const Platby& item, const Predkb& rule,
                      const PaymentAccounts& accounts, Period period);
/// The same, or none when the rule would leave a line without an account or on one that the chart lacks: the
/// statement import leaves such an item open. `holds` answers whether the chart holds an account, as for a settlement.
std::optional<RuleWrites> completeRuleWrites(Books& books, const Dod& company, const Platby& item, const Predkb& rule,
                                             const PaymentAccounts& accounts, Period period,
                                             const ChartHolds& holds = {});

/// Whether the centre and the job that the rule posts its counter lines with are still in their lists, where the
/// lines' accounts keep them: another station may have removed them since the rule was saved. A centre or a job of 0 or
/// blank is not judged.
bool hasKnownCodes(Books& books, const Dod& company, const Predkb& rule);
/// Whether the item, as a rule has left it, is no tax document that the rule made of a kind since removed from the
/// list, which the VAT return would not count. An item that carries its own tax document keeps its kind.
bool hasKnownTaxKind(Books& books, const Platby& adopted);

/// What automatic pairing tries: a foreign-currency bank item of a statement import tries only the rules.
enum class Pairing { InvoicesThenRules, RulesOnly };

/// Settles the invoice that a stored payment pays, or, when there is none, posts a bank item by its rule; all or
/// nothing. False when the payment stays as it was.
bool pairAutomatically(Books& books, const Payment& payment, const PostingLocks& locks,
                       Pairing pairing = Pairing::InvoicesThenRules);

} // namespace obrix::posting

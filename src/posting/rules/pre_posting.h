#pragma once

#include "posting/rules/allocation.h"
#include "posting/rules/payment.h"
#include "posting/rules/posting_line.table.h"

namespace obrix::posting {

/// The lines that a book proposes for one document, and that the user may edit before they reach the journal.
/// The document's own line comes first.
using PrePosting = std::vector<PostingLine>;

enum class Side { Md, Dal };

constexpr Side opposite(Side side)
{
    return side == Side::Md ? Side::Dal : Side::Md;
}

/// The side on which money lands on the cash or bank account.
Side sideOf(const Payment& payment);

/// A line with the amount on that side. A negative amount stays there.
PostingLine lineOn(Side side, const Allocation& where, const Decimal& amount);
bool hasAmount(const PostingLine& line);
/// MD less DAL.
Decimal differenceOf(const PrePosting& lines);
/// What a line on that side must carry to balance the others.
Decimal balancingAmount(const PrePosting& lines, Side side);
/// "Rozdíl ve stranách MD-DAL 0,40 ."
QString imbalanceText(const Decimal& difference);

/// Adds a line, rounded to the haléř, unless it has no amount. Its centre and job are dropped where the company keeps
/// none.
void vlozdok(const Station& station, PrePosting& lines, PostingLine line);

/// Posts `amount`, signed like the payment, from the payment's account: its VAT to the VAT accounts of the desk or bank
/// account, and the rest to `target`, or to their usual counter account.
PrePosting prePostPayment(Books& books, const Payment& payment, const Decimal& amount,
                          const std::optional<Allocation>& target = {});
/// Posts the remainder of a bank item as a pre-assignment rule says. The item has taken over the rule's VAT split.
PrePosting prePostByRule(Books& books, const Platby& item, const Predkb& rule);
/// The same with the accounts of the item's bank account, as the caller has read them.
PrePosting prePostByRule(Books& books, const Platby& item, const Predkb& rule, const PaymentAccounts& accounts);
/// Posts an invoice to the accounts of its type. Every line gets the invoice's centre, and `job`.
PrePosting prePostInvoice(Books& books, const Faktury& invoice, const QString& job = {});
/// The same for an invoice in the register, whose own line goes to the account it is kept on, whatever its type's
/// account has become since.
PrePosting prePostStoredInvoice(Books& books, const Faktury& invoice);

} // namespace obrix::posting

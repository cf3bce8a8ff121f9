#pragma once

#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"

namespace obrix::posting {

/// The journal lines of one operation on one document: how every book adds to the journal.
/// Lines gather here and reach the journal together with commit().
class Posting {
public:
    /// `key` holds the document key and the default note of every line.
    Posting(Books& books, Hlaknif key, Period earliest = {});
    /// The same with the company's settings as the caller has read them.
    Posting(Books& books, Dod company, Hlaknif key, Period earliest = {});

    /// Names the invoice that all lines settle.
    Posting& settling(const Faktury& invoice);

    /// A line without an amount is left out, except by a saldo operation. The company's settings decide what becomes of
    /// the centre, job, note and pairing mark.
    Posting& add(Period period, const PostingLine& line);
    Posting& add(Period period, const PrePosting& lines);
    Posting& add(Period period, Side side, const Allocation& where, const Decimal& amount);

    /// What all lines share: the document, the counter document and the default note.
    const Hlaknif& key() const { return key_; }
    const std::vector<Hlaknif>& lines() const { return lines_; }
    /// MD less DAL of the lines so far.
    Decimal difference() const;

    /// Refuses, and writes nothing, unless the lines of each period balance.
    void commit(const PostingLocks& locks);
    /// Hands over the lines, for a caller that writes many postings at once; refuses as commit() does.
    std::vector<Hlaknif> takeBalanced();

private:
    Books& books_;
    Dod company_;
    Hlaknif key_;
    Period earliest_;
    std::vector<Hlaknif> lines_;
};

/// The ID of a new saldo line: "L" and a unique name. Its corrections keep it, so that the installation that merges
/// these books knows its copy of the line by it whatever else they change.
QString newLineId();

/// The posting of a cash document or a bank item.
Posting postingOf(Books& books, const Payment& payment);
Posting postingOf(Books& books, const Dod& company, const Payment& payment);
/// The posting of a cash document.
Posting uctpoklp(Books& books, const Pokladna& document);
/// The posting of a bank item.
Posting uctbankp(Books& books, const Platby& item);
/// The posting of an invoice itself. No line lies before the invoice's period.
Posting uctfaktp(Books& books, const Faktury& invoice);
/// The posting of a saldo operation, which changes an invoice without a payment. No line lies before the invoice's
/// period.
Posting uctfakts(Books& books, const Faktury& invoice);
Posting uctfakts(Books& books, const Dod& company, const Faktury& invoice);

/// Writes a pre-posting of a stored payment and takes `amount` and `currencyAmount` off its remainders. The amount that
/// uses up the CZK remainder finishes the payment. Refuses when another station has posted any of it meanwhile.
void postPayment(Books& books, const Payment& payment, const PrePosting& lines, Period period, const Decimal& amount,
                 const Decimal& currencyAmount, const PostingLocks& locks);
/// What postPayment() leaves of a payment's state.
PaymentState postedState(PaymentState state, const Decimal& amount, const Decimal& currencyAmount);
/// The same for the whole remainder.
void postPayment(Books& books, const Payment& payment, const PrePosting& lines, Period period,
                 const PostingLocks& locks);

} // namespace obrix::posting

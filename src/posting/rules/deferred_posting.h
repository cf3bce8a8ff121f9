#pragma once

#include "posting/rules/partial_amount.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"

namespace obrix::posting {

/// How the lines of a posting came about: through the posting editor, or unseen by the user.
enum class PostedLines { Edited, Unseen };

/// Writes the pre-posting of a part of a stored payment in its deferred period, and lowers its remainders. The currency
/// remainder of a cash document falls by what the user gave; that of a bank item at the item's own rate.
///
/// Inside its transaction, on rows read again, it refuses what the list and the editor would refuse now: a desk or
/// account no longer in its register, a payment that another station has posted or changed meanwhile, and lines that
/// can no longer be posted: edited ones as the posting editor checks them, unseen ones when an account with an amount
/// is gone from the chart.
void postDeferred(Books& books, const Payment& payment, const PrePosting& lines, const PartialAmount& part,
                  const PostingLocks& locks, PostedLines made);

/// Whether the chart has the account of every line, so that the lines can be posted unseen.
bool namesOnlyKnownAccounts(Books& books, const PrePosting& lines);

/// The account on which a payment's remainder lies, as the lists show it: "21100", or "21100/ 12" with centres.
QString listedKonto(const Station& station, const Payment& payment);
/// The characters that listedKonto() takes at most: the account's digits, and "/" with the centre where there are
/// centres.
int listedKontoChars(const Station& station);
/// The same as the prints have it, in columns that line up: " 21100/ 12", with "N" in front until a closing has moved
/// the remainder, and the centre also where it is 0.
QString printedKonto(const Station& station, const Payment& payment);

/// Puts cash documents or bank items in the order of printedKonto(), and leaves equal ones as they stand.
template <class Row>
void sortByKonto(std::vector<Row>& rows)
{
    std::ranges::stable_sort(rows, {}, [](const Row& row) {
        const Payment payment = Payment::of(row);
        return std::tuple(!payment.state.passedClosing, payment.state.account, payment.centre);
    });
}

} // namespace obrix::posting

#pragma once

#include "framework/data/books.h"
#include "payorders/rules/payorders.table.h"

#include <vector>

namespace obrix::payorders {

struct PaymentRun;

/// What tells an invoice of a foreign payment from any other: whether it lies in the entry buffer, and there its key,
/// in the register its record, since older invoices of the register may have no ID.
std::pair<bool, QString> foreignKey(bool buffer, const QString& key, RecordNumber recno);

/// `PRIK_CM`: the open foreign-currency invoices not ordered in full, with their partners' foreign-payment details.
/// Amounts keep the sign that the invoice stores.
std::vector<PrikCm> foreignCandidates(Books& books, const Dod& company);

/// A partner of the filter: "V Š E" with number 0, then the partners of the list that have a record.
struct PartnerChoice {
    QString name;
    qint64 number = 0;
};
std::vector<PartnerChoice> partnerFilter(Books& books, const std::vector<PrikCm>& rows);

/// A click on the mark: "A" becomes "N", anything else "A" with the preparation date. Recounts `sumfakt_cm`.
void clickForeignMark(PaymentRun& run, PrikCm& row);
void recountForeign(PaymentRun& run);
/// The rows that a file carries: marked, not merged and of an amount, in list order.
std::vector<PrikCm> exportedForeign(const PaymentRun& run);
/// Those rows as their copy prints them: each amount as the file pays it, a refund without its minus.
std::vector<PrikCm> copiedForeign(const PaymentRun& run);

/// Refuses, before anything is asked or written, a payment whose payee account is blank: its file would pay account
/// zero, and its invoice would count as ordered; one whose account of a prefix and a number is longer than its
/// places; one without its date; one whose currency is no code of three letters; one without the SWIFT code of the
/// payee's bank, to which its message is addressed, or with one that is not 8 or 11 letters and digits; and a merged
/// payment whose amount is not the sum of what its invoices are recorded as ordered for.
void checkForeignPayments(const std::vector<PrikCm>& exported);

/// Merges the marked rows of one partner into one payment: the head is the first marked row with a reference, else
/// the first marked row. Only rows of the head's currency and sign join it. False when there was nothing to merge.
bool mergeForeign(PaymentRun& run, qint64 partner);

/// Takes the record locks of the invoices that the exported rows pay, to be held from before their file is written
/// until they are recorded. Refuses, naming the invoice, when another station holds one. Then reads them again, and
/// refuses, naming them, when any has changed its open amount since the list showed it, or is no longer to be ordered,
/// or its partner's bank details have changed since the list took them: those come back unmarked, as they stand now,
/// and a payment merged of one of them comes apart into its invoices, unmarked, so that the user sees what has changed
/// and marks them again.
std::vector<Lock> lockForeign(Books& books, PaymentRun& run, const std::vector<PrikCm>& exported);
/// Records the exported rows on their invoices: ordered in full when the amount is all that was open, else ordered
/// in part by the amount without its sign. An invoice gone meanwhile is skipped. One transaction.
void recordForeign(Books& books, const std::vector<PrikCm>& exported);

} // namespace obrix::payorders

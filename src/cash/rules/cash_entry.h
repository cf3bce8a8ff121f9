#pragma once

#include "cash/rules/receipt.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/settlement.h"

namespace obrix::cash {

/// The kinds at entry, in the order of their numbers. A bulk payment and a summary expense are stored as runs of rows
/// of the first three kinds.
enum class Kind { InvoicePayment, Tax, Universal, Bulk, Summary, Split };

/// Those that the company allows in that desk, in the order of the list.
std::vector<Kind> kindsOffered(const Dod& company, const Pokl& desk);

/// The working date when it lies in the period, its last day in the month after, and else its first.
QDate defaultDate(Period period, QDate workingDate);

/// A document on its way into a desk.
struct CashEntry {
    /// The first document of a run. Refuses a desk whose currency is not in the list.
    static CashEntry first(Books& books, const Pokl& desk);
    /// The empty document that follows this one, with its kind, date and rate.
    CashEntry next(Books& books) const;

    Pokl desk;
    Kind kind = Kind::InvoicePayment;
    /// The user types the amounts in the desk's currency; recalculate() gives those in CZK.
    Pokladna document;
    /// The units of the desk's currency that recalculate() converts with, as the list gave them when the document
    /// began; the store refuses the document when the list quotes the rate for others by then.
    int units = 1;
    /// The accepted pre-posting; empty while there is none.
    posting::PrePosting doklad;
    std::vector<Doklph> doklph;
    std::vector<Doklps> doklps;
    std::vector<Doklpr> doklpr;

    bool hasAmount() const { return !document.caspop.isZero() || !document.caspov.isZero(); }
    /// In CZK: the receipt, or else the expense.
    Decimal amount() const { return document.caspop.isZero() ? document.caspov : document.caspop; }
    /// Receipt less expense, and the desk's balance, in its currency.
    Decimal movement() const { return document.caspopm - document.caspovm; }
    Decimal balanceBefore() const { return desk.cizmpo ? desk.zustmpo : desk.zustpo; }
    Decimal balanceAfter() const { return balanceBefore() + movement(); }
    int rowNumber() const;
    /// The document as it would be stored now, but for its ID.
    Pokladna row() const;
    /// False when the amount has changed since the pre-posting was accepted.
    bool prePostingFits() const;

    void recalculate(Books& books);
    /// Takes the units that the list quotes the desk's currency for now, and recalculates under them.
    void takeUnits(Books& books);
    /// Makes it a receipt, or with a negative amount an expense.
    void setMovement(Books& books, const Decimal& movement);
    /// A bulk payment and a summary expense are worth what their lines are; any other kind stays as it is.
    void takeAmountFromLines(Books& books);
};

/// The receipt of a document that is not stored yet.
Receipt receiptOf(const Station& station, const CashEntry& entry);

/// The store rules run the entry's check (entry_check.h) again inside their transaction, on the desk read again, and
/// refuse as the form does.

/// Stores a tax or a universal document, and posts its accepted pre-posting.
void vstpoklu(Books& books, const CashEntry& entry, const posting::PostingLocks& locks);

/// Stores an invoice payment and settles its invoice.
void vstpoklf(Books& books, const CashEntry& entry, const Faktury& invoice, const posting::Settlement& settlement,
              const posting::PostingLocks& locks);

/// Stores a document of any kind, an invoice payment as yet without its invoice, under the posting locks of its kind.
void storeEntry(Books& books, const CashEntry& entry);

} // namespace obrix::cash

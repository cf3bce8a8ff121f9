#pragma once

#include "posting/rules/payment.h"
#include "posting/rules/posting_locks.h"

namespace obrix::posting {

/// A cash desk or a bank account that is kept in a foreign currency.
struct CurrencyHolding {
    QString code, name, currency;
    int account = 0;
    /// In CZK, and in the currency.
    Decimal balance, currencyBalance;

    bool operator==(const CurrencyHolding&) const = default;
};

/// Those of the cash or the bank book, in the order of their codes.
std::vector<CurrencyHolding> currencyHoldings(Books& books, Book book);

/// Gives a holding the CZK value that its currency has at a new rate.
struct Revaluation {
    /// Turns to that holding, at the current rate of its currency and without a counter account. The date and the text
    /// stay. Refuses a currency that the list lacks.
    void propose(Books& books, const CurrencyHolding& next);

    Decimal newBalance() const { return divide(holding.currencyBalance * rate, units, 2); }
    /// Positive for a gain.
    Decimal difference() const { return newBalance() - holding.balance; }

    Book book = Book::Cash;
    QDate date;
    QString text = "Zůčtování kurs.rozd.";
    CurrencyHolding holding;
    /// In CZK for `units` of the currency.
    Decimal rate;
    int units = 1;
    /// Takes the gain or the loss.
    int counterAccount = 0;
};

/// The check of a revaluation before it is stored, in the words of its form: a date in the book's open period, a rate
/// (silently, since the form stays at it), and both accounts of the posting.
std::optional<Refusal> revaluationFault(Books& books, const Revaluation& revaluation);

/// Stores the difference as an unposted document of its book, and moves the holding's CZK balance by it.
using DifferenceWriter = std::function<Payment(Books&, const Revaluation&, const PostingLocks&)>;

/// Stores the difference and posts it, all or nothing, under posting locks of its own. Refuses what its check refuses,
/// when the holding is no longer what the revaluation was made from, and when the list quotes the rate for other units
/// than the new balance was worked out under.
void revalue(Books& books, const Revaluation& revaluation, const DifferenceWriter& write);

} // namespace obrix::posting

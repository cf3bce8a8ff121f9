#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/settlement.h"

namespace obrix::bank {

/// A bank item while it is typed in.
struct BankEntry {
    /// The first item of a run. Refuses a foreign-currency account whose currency is not in the list.
    static BankEntry first(Books& books, const Uctyb& account);
    /// The item after this one keeps its statement, date, kind and rate, and starts from the stored balance.
    BankEntry next(Books& books) const;

    /// Computes the CZK amount and the remainders from `casplm`, the amount typed, and the rate.
    void convert(Books& books);
    /// Takes the units that the list quotes the item's currency for now, and converts under them.
    void takeUnits(Books& books);
    /// Takes text, account and open amount from the invoice to be paid.
    void takeOver(Books& books, const Faktury& invoice);
    /// In the account's currency.
    Decimal balanceBefore() const { return account.cizmuc ? account.zustmuc : account.zustuc; }
    Decimal balanceAfter() const { return balanceBefore() + item.casplm; }

    /// The pre-posting that is offered for the item, or that shows how it would pay an invoice.
    posting::PrePosting proposal(Books& books, const std::optional<posting::Allocation>& target = {}) const;
    /// False when the amount was changed after the pre-posting was confirmed.
    bool prePostingFits() const;

    Uctyb account;
    int statement = 0;
    /// Still without its ID and line number.
    Platby item;
    /// The units of the item's currency that convert() works out its crowns with, as the list gave them when the item
    /// began; the store refuses the item when the list quotes the rate for others by then.
    int units = 1;
    /// The confirmed pre-posting; empty while there is none.
    posting::PrePosting doklad;
};

/// Makes the entry's statement the one that the account offers next time.
void rememberStatement(Books& books, const BankEntry& entry);

/// These two run the item's check (entry_check.h) again inside their transaction, and refuse as the form does.

/// Stores an item that pays no invoice, posted when it has a confirmed pre-posting.
void vstbanku(Books& books, const BankEntry& entry, const posting::PostingLocks& locks);
/// Stores an item and settles the invoice that it pays.
void vstbankf(Books& books, const BankEntry& entry, const Faktury& invoice, const posting::Settlement& settlement,
              const posting::PostingLocks& locks);

} // namespace obrix::bank

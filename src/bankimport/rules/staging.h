#pragma once

#include "bankimport/rules/parsing.h"
#include "bankimport/rules/staging.table.h"
#include "framework/data/books.h"

#include <functional>
#include <map>

// The staged statement: the items of one file (`PLATBYD`) and the balances it states per account and day (`POMUCT`).
namespace obrix::bankimport {

using StagedItem = Platbyd;
using StatementHeader = Pomuct;

struct Staging {
    std::vector<StagedItem> items;
    /// In the order of account code and date.
    std::vector<StatementHeader> headers;
    /// The units that the list quoted the currency of each foreign item for when its file was read and its rate asked,
    /// by the item's staged row; 0 for a currency that the list did not hold, whose rate was asked for one unit.
    std::map<int, int> units;

    /// The header rows of an item's account and date: the listing takes the last, which carries the balances.
    const StatementHeader* headerOf(const StagedItem& item) const;
    /// Puts headers added in file order into their order; those of one account and date keep theirs.
    void sortHeaders();
};

/// Asks the rate of a currency on a day (`fmkurs`), given the rate proposed.
using RateQuestion = std::function<Decimal(const QString& currency, QDate day, Decimal proposed)>;

/// What the bridge reads of the books: the bank accounts in code order, the company and the currencies.
struct BankSetting {
    std::vector<Uctyb> accounts;
    Dod company;
    std::vector<Meny> currencies;
    /// For the reader that names partners by their accounts.
    std::vector<Afm> partners;
};

/// `vstb1`: stages the reader rows of the accounts that the firm books. A rate is asked once per currency and day.
void stage(Staging& staging, const std::vector<ReaderRow>& rows, const BankSetting& setting, int typedNumber,
           const RateQuestion& askRate);

} // namespace obrix::bankimport

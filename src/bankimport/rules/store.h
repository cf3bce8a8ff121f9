#pragma once

#include "bankimport/rules/staging.h"
#include "posting/rules/posting_locks.h"

// Storing a reviewed statement: every item as the next line of its statement, paired with the invoice it pays or
// posted by a rule where it can be, with the balances and statement numbers of its accounts; all or nothing.
namespace obrix::bankimport {

/// The record locks of the statement's bank accounts, as the hand entry takes them. Refuses an account that another
/// station is entering into.
std::vector<Lock> lockAccounts(Books& books, const std::vector<StagedItem>& items);

/// Stores the items in one transaction; a refusal stores none of them. `storing` hears of each item before it is
/// stored. `unitsAsked`, the units that each foreign item's rate was asked for, by its staged row (0 for a currency
/// off the list, asked for one unit), refuses the save when the list quotes that rate for other units by then.
void storeStatement(Books& books, const std::vector<StagedItem>& items, const posting::PostingLocks& locks,
                    const std::function<void(const StagedItem&)>& storing = {},
                    const std::map<int, int>& unitsAsked = {});

/// The items that the bank book holds already: for each staged item, whether a stored item of its account,
/// statement, date, amount in its currency, symbols and counter account is left for it, in the year that the save
/// would store the item in or in the accounting year. An item whose file gives it no statement number takes one of
/// any statement of its day. An item that none of its symbol is left for takes one left of
/// another symbol, which the review may have corrected, when another item of its statement is held with its symbol,
/// or when the items of its statement take each stored line of it so. An item dated before this year is held as
/// well when last year's bank book, where the company names its folder, holds it so.
std::vector<bool> alreadyStored(Books& books, const std::vector<StagedItem>& items);

/// Refuses the save of `items` when the bank book has come to hold some of them since `held` was found for the
/// items as the review opened with them, `opened`: these are marked, and counted as held from then on. Run with the
/// bank's posting lock held, so that no station stores the same file between this and the save.
void refuseStoredMeanwhile(Books& books, const std::vector<StagedItem>& opened, std::vector<bool>& held,
                           std::vector<StagedItem>& items);

/// The statement file's name once it is loaded: the file name's extension, all after its first dot, becomes "bak".
QString backupName(const QString& path);

} // namespace obrix::bankimport

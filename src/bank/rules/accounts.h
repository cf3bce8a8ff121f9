#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::bank {

/// Empty for a code that is not in the register.
QString bankAccountName(Books& books, const QString& code);
/// The accounts that have a code, in its order.
Query<Uctyb> bankAccounts(Books& books);

/// Refuses a change of the account's card that brings in an account the chart lacks, which its items would post to.
void checkAccountChange(Books& books, const Uctyb& stored, const Uctyb& changed);

/// Makes the currency fields of a CZK account repeat its CZK ones. Any other account stays as it is.
void mirrorCrowns(Uctyb& account);
/// Stores that for the balance of every CZK account that no other station holds.
void mirrorBalances(Books& books);

/// Stores the balance that the same account of last year's data folder ended that year with as the opening one.
Uctyb takeOverOpeningBalance(Books& books, const Uctyb& account, const QString& lastYearFolder);
/// Stores the balance that follows from the opening one and the items of the fiscal year.
Uctyb recountBalance(Books& books, const Uctyb& account, const posting::PostingLocks& locks);

} // namespace obrix::bank

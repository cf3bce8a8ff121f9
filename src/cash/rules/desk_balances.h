#pragma once

#include "posting/rules/posting_locks.h"

namespace obrix::cash {

/// The desks that have a code, in its order.
Query<Pokl> namedDesks(Books& books);

/// Refuses a change of the desk's card that brings in an account the chart lacks, which its documents would post to.
void checkDeskChange(Books& books, const Pokl& stored, const Pokl& changed);

/// A CZK desk has "Kč" for its currency, and its balance as the balance in that.
void showCrownsAsCurrency(Pokl& desk);
/// Stores that for every desk which no other station holds.
void showCrownsAsCurrency(Books& books);

/// The desk as last year's data folder has it, with the balances that it ended that year with. Refuses when it is not
/// there.
Pokl lastYearsDesk(Books& books, const QString& folder, const QString& code);

/// Starts the desk's fiscal year from the balances of `opening`, and computes the balance before each of that year's
/// documents and the desk's own. Gives the number of rows after which a balance is below zero.
int setOpeningBalance(Books& books, const Pokl& desk, const Pokl& opening, const posting::PostingLocks& locks);

/// One line of the count of a till.
struct Denomination {
    /// The value of a note or coin.
    Decimal hodnota;
    /// How many of them there are.
    int pocet = 0;
};

/// The Czech notes and coins, the highest first, with nothing counted.
std::vector<Denomination> denominations();
Decimal countedTotal(const std::vector<Denomination>& count);

} // namespace obrix::cash

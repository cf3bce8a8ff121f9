#pragma once

#include "framework/data/aliases.h"
#include "framework/store/table.h"

#include <QHash>

#include <functional>
#include <map>

// Last year's data folder holds the cash documents and bank items of the new year's periods that were entered there
// before the turn of the year, and the balances of its desks and accounts hold them too. They come over as documents
// of the new year, so what the old year ended with leaves them out.
//
// A desk's or an account's current balance is what it opened the fiscal year with and its documents of that year: the
// one rule of every recount, the year transfer's too.
namespace obrix::inline data {

/// An amount in crowns and in the currency of a desk or an account.
struct CrownsAndCurrency {
    Decimal crowns, currency;
};

/// What the bank items of the periods from `first` on moved on each account. A crown item moves no balance in the
/// account's currency. A folder without bank items moved nothing.
std::map<QString, CrownsAndCurrency> bankMovementsFrom(const Table<Platby>& items, Period first);

/// The balance an account of last year's folder ended that year with: its current balance less what the items of the
/// new year's periods moved on it. A crown account's balance in its currency is its crown one.
CrownsAndCurrency yearEndBalance(const Uctyb& oldAccount, const std::map<QString, CrownsAndCurrency>& newYearMovements);

/// The balance a desk of last year's folder ended that year with: its current balance less the documents of the
/// periods from `first` on. The lines of a split document move no balance; their header does. A crown desk's balance
/// in its currency is its crown one.
CrownsAndCurrency yearEndBalance(const Pokl& oldDesk, const Table<Pokladna>& oldDocuments, Period first);

/// What the desk's documents of the periods from `first` to `last`, or on without it, moved on it, in crowns and in
/// its currency. The lines of a split document move no balance; their header does. A folder without cash documents
/// moved nothing.
CrownsAndCurrency deskMovements(const Table<Pokladna>& documents, const QString& desk, Period first,
                                std::optional<Period> last);

/// The current balance of an account that opened the year with `POC_ROK` and `POC_ROKM`: those and its items of the
/// periods from `first` to `last`. A crown item moves no balance in the account's currency; a crown account's balance
/// in its currency is its crown one. A folder without bank items moved nothing.
CrownsAndCurrency accountBalance(const Uctyb& account, const Table<Platby>& items, Period first, Period last);

/// What a desk's recount came to: its current balance, and the number of documents after which a balance was below
/// zero.
struct DeskRecount {
    CrownsAndCurrency balance;
    int overdrawn = 0;
};

/// Chains the desk's documents of the periods from `first` to `last` anew from `opening`, in their order: each one's
/// balance before it is the balance after the one before. The lines of a split document move no balance; their header
/// does. Writes only the documents whose balance changes, and not the desk: its balance is in what it gives.
DeskRecount rechainDesk(Table<Pokladna>& documents, const Pokl& desk, const CrownsAndCurrency& opening, Period first,
                        Period last);

/// What pairings of last year's log took off each of last year's invoices, in crowns and in its currency: by the
/// invoice's ID, or by its side, period, type and number where the pairing names no ID. Only the pairings of invoices
/// that `counts` picks are summed, such as those of payments that come over open to be paired anew.
class TakenFromInvoices {
public:
    TakenFromInvoices(const std::vector<Plafa>& pairings, const std::function<bool(const Plafa&)>& counts);

    CrownsAndCurrency of(const Faktury& invoice) const;
    bool tookFrom(const Faktury& invoice) const;
    /// Last year's invoice as it stood at that year's end: owing again what those payments took off it.
    Faktury atYearEnd(Faktury invoice) const;

private:
    QHash<QString, CrownsAndCurrency> byId_, byPlace_;
};

} // namespace obrix::inline data

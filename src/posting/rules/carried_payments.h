#pragma once

#include "framework/data/books.h"
#include "framework/data/year_end_balances.h"

#include <QHash>
#include <QSet>

#include <vector>

// Last year's folder may hold cash documents and bank items of this year's periods, entered there before the turn of
// the year and maybe paired there with last year's invoices. The year transfer brings them over open, to be paired
// anew here, and leaves their pairings behind; where it brought none over, they stay last year's alone. A reader of
// last year's pairing log tells the two apart, so that no payment counts twice.
namespace obrix::posting {

/// The cash documents and bank items of this year's periods that this folder holds.
class CarriedPayments {
public:
    /// `lastYear` is the folder whose pairing log is read: its bank items tell which of this folder's own are theirs.
    CarriedPayments(Books& books, Books& lastYear);

    /// Whether the pairing, of last year's log, is one of such a payment. A payment of older data that has no ID is
    /// known by its desk or account, its period and its row. A bank item of a statement loaded into both years is here
    /// under an ID of this folder's own: it is known as the year transfer knows it, by its statement line, date,
    /// amount, symbol and counter account, or, as repaired here since, by its line and amount where no other item of
    /// either folder shares them. Another item that merely has its line here is not it.
    bool cameOver(const Plafa& pairing) const;

private:
    bool loadedHereToo(const Plafa& pairing) const;

    Period first_;
    QSet<QString> cash_, bank_;
    /// This folder's bank items of this year's periods that are none of last year's, by their statement lines.
    QHash<QString, std::vector<Platby>> ownByLine_;
    /// Last year's bank items of this year's periods, by their IDs, and how many share each line and amount.
    QHash<QString, Platby> lastYears_;
    QHash<QString, int> lastYearsAlike_;
};

/// Last year's cash documents and bank items of its own periods that were paired there in this year's periods, with
/// those lines in this year's journal, as the year transfer brings them: what they took off an invoice then is settled
/// here already.
class PairedHereByLastYear {
public:
    explicit PairedHereByLastYear(Books& books);

    /// Whether the pairing, of last year's log, is one of such a payment. A line of older data may name its payment by
    /// its place alone.
    bool took(const Plafa& pairing) const;
    /// Whether this year's journal holds no such line.
    bool none() const { return payments_.isEmpty(); }

private:
    Period first_;
    QSet<QString> payments_;
};

} // namespace obrix::posting

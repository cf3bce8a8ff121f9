#pragma once

#include "framework/data/books.h"
#include "framework/data/year_end_balances.h"

#include <QSet>

// Last year's folder may hold cash documents and bank items of this year's periods, entered there before the turn of
// the year and maybe paired there with last year's invoices. The year transfer brings them over open, to be paired
// anew here, and leaves their pairings behind; where it brought none over, they stay last year's alone. A reader of
// last year's pairing log tells the two apart, so that no payment counts twice.
namespace obrix::posting {

/// The cash documents and bank items of this year's periods that this folder holds.
class CarriedPayments {
public:
    explicit CarriedPayments(Books& books);

    /// Whether the pairing, of last year's log, is one of such a payment. A payment of older data that has no ID is
    /// known by its desk or account, its period and its row. A bank item is known by its statement line too: a
    /// statement loaded into both years is here under IDs of this folder's own, whose items a repair here may have
    /// given another date, symbol or counter account, and the year transfer brings no other item of that line.
    bool cameOver(const Plafa& pairing) const;

private:
    Period first_;
    QSet<QString> cash_, bank_;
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

/// What the pairings of last year's log with payments that came over took off each of last year's invoices.
class TakenByCarriedPayments : public TakenFromInvoices {
public:
    TakenByCarriedPayments(const std::vector<Plafa>& lastYearsLog, const CarriedPayments& carried);
};

} // namespace obrix::posting

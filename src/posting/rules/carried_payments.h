#pragma once

#include "framework/data/books.h"

#include <QHash>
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
    /// known by its desk or account, its period and its row.
    bool cameOver(const Plafa& pairing) const;

private:
    Period first_;
    QSet<QString> cash_, bank_;
};

/// What the pairings of last year's log with payments that came over took off each of last year's invoices, in crowns
/// and in its currency: by the invoice's ID, or by its side, period, type and number where the pairing names no ID.
class TakenByCarriedPayments {
public:
    TakenByCarriedPayments(const std::vector<Plafa>& lastYearsLog, const CarriedPayments& carried);

    /// Last year's invoice as it stood at that year's end: owing again what those payments took off it.
    Faktury atYearEnd(Faktury invoice) const;

private:
    QHash<QString, std::pair<Decimal, Decimal>> byId_, byPlace_;
};

} // namespace obrix::posting

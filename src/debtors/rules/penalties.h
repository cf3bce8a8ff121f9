#pragma once

#include "debtors/rules/penalties.table.h"
#include "framework/data/books.h"

// The penalties that late payments earn, reckoned from the pairing log.
namespace obrix::debtors {

/// Which pairings are looked at, and what penalty lists them.
struct PenaltyConditions {
    /// "O" customers or "D" suppliers.
    QString side = "O";
    /// Dates on which the pairings were made, both included.
    QDate from, to;
    qint64 firstPartner = 0, lastPartner = 9999999999;
    /// In percent of the amount per day.
    Decimal rate = Decimal::fromScaled(5, 2);
    /// Only a greater penalty is listed.
    Decimal threshold = 500;

    /// From 1 January of the working date's year to the working date.
    static PenaltyConditions initial(const Station& station, const QString& side);
};

/// The penalty of `days` late on `amount`, rounded to the haléř.
Decimal penaltyOf(int days, const Decimal& amount, const Decimal& rate);

/// The pairings whose penalty exceeds the threshold, by partner, each reckoned on the amount that it settled from the
/// due date to the payment date. A pairing without either date, or paid on or before the due date, earns none.
std::vector<PenaltyRow> penalties(Books& books, const PenaltyConditions& conditions);

} // namespace obrix::debtors

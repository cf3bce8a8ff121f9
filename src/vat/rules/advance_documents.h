#pragma once

#include "framework/data/books.h"
#include "vat/rules/tax_period.h"
#include "vat/rules/work_rows.table.h"

namespace obrix::vat {

/// Which tax documents for received advances are listed.
struct AdvanceSelection {
    bool cash = true, bank = true;
    bool byPeriod = false;
    TaxPeriod range;
    /// By the date of the payment, not by that of the tax document.
    bool byDate = false;
    QDate firstDay{1999, 1, 1}, lastDay;

    /// The conditions, for the heading of the list.
    QString napis() const;
};

/// In the order of their numbers.
std::vector<Dand0> advanceDocuments(Books& books, const AdvanceSelection& selection);

} // namespace obrix::vat

#pragma once

#include "vat/rules/filing.h"
#include "vat/rules/tax_period.h"
#include "vat/rules/work_rows.table.h"

namespace obrix::vat {

/// The statement of the supplies on which the buyer accounts for the VAT. Nothing of it is stored.
struct ReverseChargeStatement {
    TaxPeriod range;
    /// Of both directions.
    std::vector<PdpRes0> lines;
    /// The direction that is shown and filed: "P" as the supplier, "N" as the customer.
    QString direction;
    QDate filed;
    Compiler compiler;

    /// The lines of the direction, numbered from 1.
    std::vector<PdpRes0> chosenLines() const;
};

/// Collects the reverse-charge records of the invoices.
ReverseChargeStatement pdp_zaz(Books& books, const TaxPeriod& range);

/// The file DPHEVD.
QByteArray generuj_xml(Books& books, const ReverseChargeStatement& statement);

} // namespace obrix::vat

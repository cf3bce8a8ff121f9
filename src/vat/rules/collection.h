#pragma once

#include "vat/rules/kinds.h"
#include "vat/rules/tax_period.h"
#include "vat/rules/work_rows.table.h"

namespace obrix::vat {

/// `dp_druh`
enum class ReturnKind { Regular, Corrective, Supplementary };

/// The tax documents of one return, a row for each document and rate.
struct Collection {
    /// Both lists hold the rows of unknown kinds.
    std::vector<Dane> onReturn, offReturn;
    /// How many rows are of kinds that are kept off the return.
    int keptOff = 0;
    /// By source, how many documents of the range belong to another return. Empty for a supplementary return.
    std::map<QString, int> claimedElsewhere;
};

/// Collects the tax documents. It reads their tax fields, never the journal.
Collection doklady(Books& books, const TaxPeriod& range, ReturnKind kind);

/// The rows for the list of documents. Self-assessed tax stands there twice: as a purchase and as a sale.
std::vector<Dane> documentList(const Kinds& kinds, std::vector<Dane> rows);
/// The sums of that list by direction, rate, kind and the way in which its rows count.
std::vector<Dane> summaryOf(const std::vector<Dane>& list);

} // namespace obrix::vat

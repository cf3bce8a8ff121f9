#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// One supply on which the buyer accounts for the VAT. Base and quantity are stored rounded to whole numbers.
struct ReverseChargeLine {
    /// The supply kind, a number of PDP_CIS.
    int id_pln = 0;
    Decimal base, quantity;

    bool operator==(const ReverseChargeLine&) const = default;
};

/// `PDP_FA1`: the reverse-charge records of one invoice. Its mark PDP_ANO is set when it has any.
using ReverseChargeLines = std::vector<ReverseChargeLine>;

/// True for a tax-document kind whose invoices carry reverse-charge records.
bool isReverseCharge(Books& books, const QString& kind);

/// "dle přílohy č.5 (5)"
QString supplyText(const PdpCis& supply);

/// `table` is PDP_ZAZ with an invoice's ID, or a buffer's table with the link code of its row.
ReverseChargeLines reverseChargeLinesOf(const Table<PdpZaz>& table, const QString& id);
/// Makes the lines with a base or a quantity the document's records: stored ones are written over in their order, and
/// those left over are deleted. Gives the invoice's mark PDP_ANO: whether any line was stored.
bool storeReverseChargeLines(Table<PdpZaz>& table, const QString& id, const ReverseChargeLines& lines);

} // namespace obrix::posting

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

/// `table` is PDP_ZAZ with an invoice's ID, or a buffer's table with the link code of its row. A blank ID has none:
/// old invoices without an ID do not share records.
ReverseChargeLines reverseChargeLinesOf(const Table<PdpZaz>& table, const QString& id);
/// Makes the lines with a base or a quantity the document's records: stored ones are written over in their order, and
/// those left over are deleted. Gives the invoice's mark PDP_ANO: whether any line was stored. A blank ID keeps no
/// records: lines for it are refused, and no lines leave the records of the blank ID alone.
bool storeReverseChargeLines(Table<PdpZaz>& table, const QString& id, const ReverseChargeLines& lines);

/// The reverse-charge records that last year's folder keeps of the invoices that the year transfer brought over: those
/// of December that a return of this year claims, and those of this year's months entered there before the transfer.
/// They count for an invoice that has no records among `here`, while its kind is under the reverse charge and its mark
/// PDP_ANO stands, so that a correction here that takes them away decides.
std::vector<PdpZaz> lastYearsReverseChargeRecords(Books& books, const std::vector<PdpZaz>& here);
/// Those of them that count for the invoice: none when it has records here.
ReverseChargeLines lastYearsReverseChargeLines(Books& books, const Faktury& invoice);

} // namespace obrix::posting

#pragma once

#include "invoices/rules/buffer.h"
#include "invoices/rules/slips.table.h"

namespace obrix::invoices {

/// A transmittal slip: it travels with a paper invoice, and takes the signatures under its posting.
struct Slip {
    Faktury invoice;
    posting::PrePosting lines;
};

/// Slips are printed from a layout, and not as text.
bool hasGraphicSlips(const Station& station);

enum class SlipChoice { Numbered, MarkedAndNumbered, Marked };
/// The slips of buffered invoices, as they will be stored. Refuses when any of them has a wrong type or wrong taxes.
std::vector<Slip> slipsOf(Books& books, const Buffer& buffer, SlipChoice choice);

/// Which stored invoices of the fiscal year get a slip.
struct SlipSelection {
    /// The invoice type; blank for all.
    QString druh;
    bool isInterval = false;
    /// Up to three register numbers.
    int csb1 = 0, csb2 = 0, csb3 = 0;
    /// The first and the last register number of the interval.
    int sb1 = 0, sb2 = 0;
};
/// The slips of stored invoices, with their journal lines.
std::vector<Slip> slipsOf(Books& books, const QString& side, const SlipSelection& selection);

/// The rows of graphic slips, filled up with blank ones so that three short slips make a page.
std::vector<SlipRow> slipRows(const std::vector<Slip>& slips);

} // namespace obrix::invoices

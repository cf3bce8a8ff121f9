#pragma once

#include "books/rules/account_movements.h"
#include "books/rules/rows.table.h"
#include "posting/rules/pairing_marks.h"

// Pairing the lines of one account by their marks.
namespace obrix::books {

/// What a pairing grid is ordered by, and the prints of it with it.
enum class PairingOrder { Obdobi, Castka, Pozn, Vars, Vars2, Sparzn };

/// The order of a grid sorted by that field; no field, or another, is the order of periods.
PairingOrder orderByField(const QString& field);

/// A line as the pairing shows it, before its document is looked at; `withItem` keeps the line number of a split
/// document.
PairingLine pairingLineOf(const posting::LedgerItem& item, bool withItem);

/// An invoice's line takes the invoice's symbols and texts.
void completeFromInvoice(Books& books, PairingLine& line);

/// `t3p1`: the lines of the account, the general ledger's first by period and document, then the journal's by period,
/// with what their invoices tell. The lines of a split document carry their number only for a synthetic account.
std::vector<PairingLine> pairingLines(Books& books, const MovementConditions& conditions);

/// Where a line of the grid is stored.
posting::LineAt sourceOf(const PairingLine& line);

/// The value of the order's key, as a text that sorts as the key does.
QString klic(const PairingLine& line, PairingOrder order);

/// The lines in the order's key, rising, ties in the order of sources and periods.
std::vector<PairingLine> inOrder(std::vector<PairingLine> lines, PairingOrder order);

/// Automatic pairing: flags each line, in the grid and in the books, whose mark's unpaired lines in `lines` sum to
/// less than 1.00 either way. Marks, flags and amounts are those stored now, and the grid's lines take them; a line
/// deleted meanwhile counts for nothing. Lines without a mark are never paired so. Gives the number of lines flagged.
int pairBalancedMarks(Books& books, std::vector<PairingLine>& lines);

/// `r3pohs`: the sums of each mark, account and centre, in that order.
std::vector<MarkSum> sumsByMark(const std::vector<PairingLine>& lines);

/// `r3pohz`: the lines whose mark is `mark`, or matches it when it holds "*" or "?"; letter case does not count then.
std::vector<PairingLine> linesOfMark(const std::vector<PairingLine>& lines, const QString& mark);

/// `r_sparzn`: for each mark, the sum of its lines from the opening period up to before the chosen range, then each
/// of its lines in the range; ordered by the mark's numeric value, the mark, the period and the document. Each line
/// takes what `complete` finds in its document. With `unbalancedOnly` a mark whose every row has equal sides is left
/// out.
std::vector<PairingLine> overviewByMarks(Books& books, const MovementConditions& conditions,
                                         const std::function<void(Books&, PairingLine&)>& complete,
                                         bool unbalancedOnly = false);

} // namespace obrix::books

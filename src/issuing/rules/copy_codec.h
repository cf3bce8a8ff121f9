#pragma once

#include "issuing/rules/issued_document.h"

// The items of a copy as lines of fixed columns, one line ended by a carriage return for each row.

namespace obrix::issuing {

/// The widest text of items that a copy may hold.
inline constexpr qsizetype maxCopyText = 1 << 20;

/// The lines of every row in order, blank rows included. A value too wide for its column is refused, never cut.
QString encodeItems(const std::vector<IssuedItem>& items);

/// Reads the lines back, ended by CR, CR LF or LF. Lines of 40 characters or fewer are not items; the advance mark and
/// the price-list number are read only from lines long enough to hold them, so older copies still load. A number takes
/// a decimal comma or point. A line that does not read refuses the whole copy with "Opis dokladu <number> má chybný
/// řádek <n>.".
std::vector<IssuedItem> decodeItems(const QString& text, qint64 number);

} // namespace obrix::issuing

namespace obrix::issuing {

/// The lines of a foreign-language document: as above up to the amount, which is the row's `ZCAS`, and no further.
QString encodeForeignItems(const std::vector<IssuedItem>& items);

} // namespace obrix::issuing

#pragma once

#include "framework/data/books.h"

// Pairing marks tie lines of one account that settle each other; the paired flag closes them. Both are written into
// single lines of the general ledger or of the journal, by record number, and change no amount. The tables stay open
// while the marks are being set, so that no other station can pack or reorder them meanwhile.
namespace obrix::posting {

/// A line of the general ledger (`KNIHA`) or of the journal (`HLAKNIF`).
struct LineAt {
    bool ledger = false;
    RecordNumber recno = 0;
};

/// Writes `SPARZN` of the line and nothing else. A line deleted meanwhile is refused.
void writePairingMark(Books& books, LineAt line, const QString& mark);

/// The mark and the flag of a line as stored.
struct StoredMark {
    QString sparzn;
    bool sparid = false;
    /// Its amounts, which a correction of the posting may have changed since the line was listed.
    Decimal md, dal;
};

/// The mark, the flag and the amounts of each line as stored now, in one read; none for a line deleted meanwhile.
std::vector<std::optional<StoredMark>> storedMarks(Books& books, const std::vector<LineAt>& lines);

/// As writePairingMark, but a line stored as paired keeps its mark. Gives the line as it is stored afterwards.
StoredMark markUnlessPaired(Books& books, LineAt line, const QString& mark);

/// Gives `mark` to each line that is stored neither paired nor marked, all in one transaction. Gives each line as it is
/// stored afterwards.
std::vector<StoredMark> fillBlankMarks(Books& books, const std::vector<LineAt>& lines, const QString& mark);

/// Writes `SPARID` of each line and nothing else, all in one transaction. Lines deleted meanwhile are left as they are.
void writePaired(Books& books, const std::vector<LineAt>& lines, bool paired);
/// Writes `SPARID` of the one line that the user ticked; a line deleted meanwhile is refused.
void writePaired(Books& books, LineAt line, bool paired);

} // namespace obrix::posting

#pragma once

#include "posting/rules/book.h"

// The journal of one book or of all, as the browser and the prints of the journal choose it: by the letter " " for all
// books, or "P", "B", "D", "O".
namespace obrix::ledger {

/// No value for all books.
std::optional<posting::Book> bookOfArea(QChar area);

/// The journal lines of the area.
Where<Hlaknif> areaLines(QChar area);

/// What the window of the area's journal is called.
QString journalTitle(QChar area);

/// `poznden`: the short text by which a journal line names its document, such as PP-P1-15/2, BP-KB-3/12, OD-ZV-7 or
/// UC-01-123. An item of 0 is left out.
QString poznden(const QString& type, const QString& kind, qint64 number, qint64 item = 0);

/// The reference of a line followed by its note: a saldo line names the invoice that it settles.
QString referenceOf(const Hlaknif& line);

} // namespace obrix::ledger

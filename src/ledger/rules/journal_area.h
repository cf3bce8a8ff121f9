#pragma once

#include "posting/rules/book.h"
#include "posting/rules/document_text.h"

// The journal of one book or of all, as the browser and the prints of the journal choose it: by the letter " " for all
// books, or "P", "B", "D", "O".
namespace obrix::ledger {

/// No value for all books.
std::optional<posting::Book> bookOfArea(QChar area);

/// The journal lines of the area.
Where<Hlaknif> areaLines(QChar area);

/// What the window of the area's journal is called.
QString journalTitle(QChar area);

using posting::poznden;

/// The document that a line refers to; a saldo line names the invoice that it settles.
QString documentOf(const Hlaknif& line);

/// The reference of a line followed by its note.
QString referenceOf(const Hlaknif& line);

} // namespace obrix::ledger

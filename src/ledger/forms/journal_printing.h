#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// Prints journal lines as the browser shows them, with the condition that chose them.
void printJournal(Books& books, QChar area, const std::vector<Hlaknif>& lines, const QString& condition);

/// `t0denik`: the form of the prints of the journal of one book, or of all with " ".
void t0denik(Books& books, QChar area);

} // namespace obrix::ledger

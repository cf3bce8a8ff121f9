#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// Lets the user change the dates, text, responsible persons and notes of a stored document.
void poznamka(Books& books, Idoklady header);

/// Lets the user move a stored document to another month of the fiscal year.
void zobdobi(Books& books, const Idoklady& header);

} // namespace obrix::ledger

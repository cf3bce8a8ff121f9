#pragma once

#include "ledger/rules/draft.h"

// `vstdokl`: the form in which the lines of an internal document are typed.
namespace obrix::ledger {

/// Lets the user go on with the document that waits in the work tables of that mode, and store it.
void enterDocument(Books& books, EntryMode mode);

enum class Corrected { Lines, VatOnly };

/// Lets the user correct a stored document. True when the correction was stored.
bool correctDocument(Books& books, const Idoklady& header, Corrected what);

} // namespace obrix::ledger

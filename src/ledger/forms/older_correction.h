#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// `opravdok`: corrects the lines of one stored internal document, and stores them when they pass the check. True when
/// it stored them.
bool opravdok(Books& books, const Idoklady& header, const QString& title);

} // namespace obrix::ledger

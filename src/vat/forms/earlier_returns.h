#pragma once

#include "framework/report/document.h"
#include "vat/rules/earlier_returns.h"

namespace obrix::vat {

/// The earlier returns as documents of their layouts: the heading of the later forms, and their lines in section C.
report::Document return13Document(Books& books, const Return13& made);
report::Document return03Document(Books& books, const Return03& made);
report::Document oldestSheetDocument(Books& books, const OldestSheet& sheet);

/// Each through the print dialog.
void printEarlierReturn(Books& books, const report::Document& document);

} // namespace obrix::vat

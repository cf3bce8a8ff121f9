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

/// `t4danew`: form 13 on its pages, computed again as a line is left; "Tisk" prints and shows it again.
void t4danew(Books& books, Return13& made);
/// `r21danew`: the return until April 2004; closing its window prints it and shows it again, "konec" ends.
void r21danew(Books& books, Return03& made);
/// `r2danew`: the oldest sheet, all of it typed but its results.
void r2danew(Books& books, OldestSheet& sheet);

} // namespace obrix::vat

#pragma once

#include "issuing/rules/issue_store.h"

namespace obrix::issuing {

/// "Zaúčtování faktury": the pending row of a store about to be written, its text to edit, and its pre-posting to
/// accept in the posting editor or to decline. Sets the row's `muc` and, when accepted, the plan's lines.
void confirmPosting(Books& books, IssuePlan& plan);

} // namespace obrix::issuing

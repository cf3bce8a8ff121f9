#pragma once

#include "framework/ui/form.h"

namespace obrix::ledger {

/// `hlakni`: the journal of one book, or of all with " ", in the order of its lines, with a filter, a print of what
/// it shows and the few fields that may be changed on a posted line. `opened` runs once the window is shown.
void hlakni(Books& books, QChar area, const std::function<void(ui::Form&)>& opened = {});

} // namespace obrix::ledger

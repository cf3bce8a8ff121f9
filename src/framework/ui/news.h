#pragma once

#include "framework/ui/context.h"

namespace obrix::ui {

/// The viewer of the news in the table `NOVINKY`, newest first.
void fmzmeny(Context context);

} // namespace obrix::ui

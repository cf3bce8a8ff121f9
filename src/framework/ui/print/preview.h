#pragma once

#include "framework/report/report.h"
#include "framework/ui/context.h"

namespace obrix::ui {

/// Shows all pages of a report in a maximised window. It neither prints nor saves: that is for the print dialog, which
/// knows the user's rights.
void preview(Context context, const QString& layout, const report::Report& report);

} // namespace obrix::ui

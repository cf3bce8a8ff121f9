#pragma once

#include "framework/data/interaction.h"
#include "framework/ui/context.h"

namespace obrix::ui {

/// The error form `fm_chyba`. True to go on, false to end the program.
bool showErrorForm(Context context, const ErrorReport& report);

} // namespace obrix::ui

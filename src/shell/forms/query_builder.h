#pragma once

#include "framework/ui/context.h"
#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// `fmzpr_pohl`: runs a saved view with a saved filter of its table over the catalogue's tables, shows the rows found
/// and exports them.
void fmzpr_pohl(ui::Context context, const Catalogue& catalogue);

} // namespace obrix::shell

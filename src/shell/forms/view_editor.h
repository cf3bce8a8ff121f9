#pragma once

#include "framework/ui/context.h"
#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// `fmpohl1`: the columns and the sort fields of one saved view. False when there is no such view.
bool fmpohl1(ui::Context context, const Catalogue& catalogue, qint64 id);

} // namespace obrix::shell

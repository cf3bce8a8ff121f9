#pragma once

#include "framework/ui/context.h"
#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// `fmfiltr1`: the conditions of one saved filter, built from the fields of its table and of the tables related to it.
/// False when there is no such filter.
bool fmfiltr1(ui::Context context, const Catalogue& catalogue, qint64 id);

} // namespace obrix::shell

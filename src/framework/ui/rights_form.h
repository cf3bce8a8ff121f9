#pragma once

#include "framework/data/rights.table.h"
#include "framework/data/tables/system.table.h"
#include "framework/ui/context.h"

namespace obrix::ui {

/// The rights form: shows `rights` and the user's signing certificate, and saves both for him when it is `editable`.
void frmprava(Books& books, Uzivatel user, Rights rights, bool editable);

} // namespace obrix::ui

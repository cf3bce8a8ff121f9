#pragma once

#include "framework/ui/context.h"
#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// `fmfiltry` and `fmpohledy`: the saved filters, or views, of a catalogue's table that the user sees, with new, copy,
/// delete and refresh. Opening one ends in the message of the form registry, as the editors are opened by the form
/// manager alone.
void savedList(ui::Context context, const Catalogue& catalogue, SavedRows::Kind kind);

} // namespace obrix::shell

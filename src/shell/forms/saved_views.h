#pragma once

#include "shell/rules/saved_views.h"

class QWidget;

namespace obrix::shell {

class FormManager;

/// `fmfiltry` and `fmpohledy`: the saved filters, or views, of a catalogue's table that the user sees, with new, copy,
/// delete and refresh, beside the other forms of the manager. Opening one ends in the message of the form registry, as
/// the editors are opened by the form manager alone. Gives the window, which the manager registers.
QWidget* savedList(FormManager& manager, Station& station, const Catalogue& catalogue, SavedRows::Kind kind,
                   const QString& caption);

} // namespace obrix::shell

#pragma once

#include "shell/rules/saved_views.h"

class QWidget;

namespace obrix::shell {

class FormManager;

/// `fmzpr_pohl`: runs a saved view with a saved filter of its table over the catalogue's tables, shows the rows found
/// and exports them, beside the other forms of the manager. Gives the window, which the manager registers.
QWidget* fmzpr_pohl(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption);

} // namespace obrix::shell

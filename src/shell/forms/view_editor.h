#pragma once

#include "shell/rules/saved_views.h"

class QWidget;

namespace obrix::shell {

class FormManager;

/// `fmpohl1`: the columns and the sort fields of one saved view, beside the other forms of the manager. Null when there
/// is no such view; else the window, which the manager registers.
QWidget* fmpohl1(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption, qint64 id);

} // namespace obrix::shell

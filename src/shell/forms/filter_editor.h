#pragma once

#include "shell/rules/saved_views.h"

class QWidget;

namespace obrix::shell {

class FormManager;

/// `fmfiltr1`: the conditions of one saved filter, built from the fields of its table and of the tables related to it,
/// beside the other forms of the manager. Null when there is no such filter; else the window, which the manager
/// registers.
QWidget* fmfiltr1(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption,
                  qint64 id);

} // namespace obrix::shell

#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// `qpt_export`: the Ferrox export, set and started in its form, or at program exit without a word where its
/// automatic run is switched on.
void qpt_export(Books& books, bool atExit);

} // namespace obrix::admin

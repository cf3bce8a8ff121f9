#pragma once

#include "framework/ui/context.h"

#include <QString>

namespace obrix::shell {

/// `WHelp`: the help text of a form, in the modal help form.
void whelp(ui::Context context, const QString& form);

} // namespace obrix::shell

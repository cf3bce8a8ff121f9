#pragma once

#include "framework/data/books.h"

// The firm's own programs, registered by name in `OST_AKCE` and started from the menu.
namespace obrix::admin {

/// The program file of a registered action: a relative path is read from the start folder. Empty for a blank path.
QString programPath(const Station& station, const OstAkce& action);

/// Starts the program with no argument, in the start folder, and waits for its end. No transaction may be open.
/// Refuses a file that cannot be started.
void runRegisteredProgram(const Station& station, const QString& program);

} // namespace obrix::admin

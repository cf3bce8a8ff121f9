/*
 * Enters the saldo commands into the command table by name.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::saldo {

void addCommands(Commands& commands);

} // namespace obrix::saldo

/*
 * Lets a command table take in the commands about debtors.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::debtors {

void addCommands(Commands& commands);

} // namespace obrix::debtors

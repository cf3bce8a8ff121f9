/*
 * Declares the function that adds the ledger's commands to a set.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::ledger {

void addCommands(Commands& commands);

} // namespace obrix::ledger

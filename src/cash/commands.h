/*
 * Declares the function that enters the cash commands into a table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::cash {

void addCommands(Commands& commands);

} // namespace obrix::cash

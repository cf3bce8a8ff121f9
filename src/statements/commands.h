/*
 * Declares the function that adds the statement commands to a table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::statements {

void addCommands(Commands& commands);

} // namespace obrix::statements

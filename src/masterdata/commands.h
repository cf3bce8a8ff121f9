/*
 * Declares the function that enters the master data commands into a table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::masterdata {

void addCommands(Commands& commands);

} // namespace obrix::masterdata

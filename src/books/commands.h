/*
 * Lets a caller add the bookkeeping commands to its own table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::books {

void addCommands(Commands& commands);

} // namespace obrix::books

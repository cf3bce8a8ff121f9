/*
 * Lets a program add the issuing commands to its command table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::issuing {

void addCommands(Commands& commands);

} // namespace obrix::issuing

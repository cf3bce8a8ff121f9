/*
 * Declares the single function that adds the bank commands to the caller's map.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::bank {

void addCommands(Commands& commands);

} // namespace obrix::bank

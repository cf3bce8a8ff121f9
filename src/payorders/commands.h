/*
 * Declares the one entry point that puts the payment-order commands into the given table.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::payorders {

void addCommands(Commands& commands);

} // namespace obrix::payorders

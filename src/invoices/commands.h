/*
 * Declares the one call that adds commands to a `Commands` object.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::invoices {

void addCommands(Commands& commands);

} // namespace obrix::invoices

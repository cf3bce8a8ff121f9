/*
 * Declares the hook that enters the statement import commands by name.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::bankimport {

void addCommands(Commands& commands);

} // namespace obrix::bankimport

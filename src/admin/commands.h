/*
 * Declares the single function through which this module's commands are added to a `Commands`
 * object.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::admin {

void addCommands(Commands& commands);

} // namespace obrix::admin

#pragma once

#include "framework/data/commands.h"

namespace obrix::shell {

/// The commands of every folder, but for the two that steer the main loop: the change of company and the exit.
Commands allCommands();

} // namespace obrix::shell

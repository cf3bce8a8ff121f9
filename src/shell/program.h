#pragma once

#include "shell/commands.h"
#include "shell/start_up.h"

namespace obrix::shell {

/// The whole program at one station: the start-up, the main loop until the user ends it, and the exit housekeeping.
void runProgram(Station& station, const Switch& option = Switch(), Commands commands = allCommands());

} // namespace obrix::shell

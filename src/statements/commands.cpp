#include "statements/commands.h"

namespace obrix::statements {

void addCommands(Commands&) {}

} // namespace obrix::statements

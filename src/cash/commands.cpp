#include "cash/commands.h"

namespace obrix::cash {

void addCommands(Commands&) {}

} // namespace obrix::cash

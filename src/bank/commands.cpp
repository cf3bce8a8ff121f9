#include "bank/commands.h"

namespace obrix::bank {

void addCommands(Commands&) {}

} // namespace obrix::bank

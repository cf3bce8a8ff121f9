#include "ledger/commands.h"

namespace obrix::ledger {

void addCommands(Commands&) {}

} // namespace obrix::ledger

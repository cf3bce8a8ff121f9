#include "payorders/commands.h"

namespace obrix::payorders {

void addCommands(Commands&) {}

} // namespace obrix::payorders

#include "admin/commands.h"

namespace obrix::admin {

void addCommands(Commands&) {}

} // namespace obrix::admin

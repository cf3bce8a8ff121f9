#include "masterdata/commands.h"

namespace obrix::masterdata {

void addCommands(Commands&) {}

} // namespace obrix::masterdata

#include "vat/commands.h"

namespace obrix::vat {

void addCommands(Commands&) {}

} // namespace obrix::vat

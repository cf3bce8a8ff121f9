#include "invoices/commands.h"

namespace obrix::invoices {

void addCommands(Commands&) {}

} // namespace obrix::invoices

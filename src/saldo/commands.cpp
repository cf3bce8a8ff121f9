#include "saldo/commands.h"

namespace obrix::saldo {

void addCommands(Commands&) {}

} // namespace obrix::saldo

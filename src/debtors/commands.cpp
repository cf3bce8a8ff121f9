#include "debtors/commands.h"

namespace obrix::debtors {

void addCommands(Commands& commands)
{
    (void)commands;
}

} // namespace obrix::debtors

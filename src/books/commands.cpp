#include "books/commands.h"

namespace obrix::books {

void addCommands(Commands&) {}

} // namespace obrix::books

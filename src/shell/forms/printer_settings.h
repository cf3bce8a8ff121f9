#pragma once

#include "framework/ui/context.h"

namespace obrix::shell {

/// The command "Nastavení tisku": the forms of slips, and the printers and codes of text prints.
void pinstt(Books& books);

} // namespace obrix::shell

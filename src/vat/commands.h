/*
 * Declares the function that adds the VAT commands to the given Commands.
 */
#pragma once

#include "framework/data/commands.h"

namespace obrix::vat {

void addCommands(Commands& commands);

} // namespace obrix::vat

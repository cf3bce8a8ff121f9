#pragma once

#include "statements/rules/layouts.h"

namespace obrix::statements {

/// Asks for the conditions of a statement, and prints or exports it until the form is closed.
void showStatement(Books& books, Statement statement);

} // namespace obrix::statements

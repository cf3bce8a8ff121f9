#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// Asks for the conditions of the movements on an account, and prints or exports it until the form is closed.
void showAccountMovements(Books& books);

} // namespace obrix::books

#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// Asks for the conditions of the trial balance, and prints or exports it until the form is closed.
void showTrialBalance(Books& books);

} // namespace obrix::books

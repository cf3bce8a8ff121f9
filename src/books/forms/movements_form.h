#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `pohyby_uct`: the lines of one account, with their documents and pairing marks, until the form is left.
void showMovements(Books& books);

} // namespace obrix::books

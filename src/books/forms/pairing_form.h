#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `t3pohyb`: chooses an account and pairs its lines by their marks, until the choice is left.
void showPairing(Books& books);

} // namespace obrix::books

#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// `imppoklp`: takes the new rows of one desk from the cash book of the VUKw program.
void imppoklp(Books& books);

} // namespace obrix::cash

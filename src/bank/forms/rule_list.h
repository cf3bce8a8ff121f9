#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The list of the pre-assignment rules, in the order of their precedence.
void predkb1(Books& books);

} // namespace obrix::bank

#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The list of all bank items, with their cards, prints and corrections.
void showItems(Books& books);

} // namespace obrix::bank

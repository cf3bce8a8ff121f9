#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The hidden repair of a stored item, which stays locked while its dialog is open.
void repairItem(Books& books, Platby item);

} // namespace obrix::bank

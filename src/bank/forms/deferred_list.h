#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// `uctbank`, the form: the unposted bank items, to be posted, paired or learned from one by one.
void showUnpostedItems(Books& books);

} // namespace obrix::bank

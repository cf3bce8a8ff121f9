#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `info`: prints how many documents each book holds in a range of periods.
void showStatistics(Books& books);

} // namespace obrix::books

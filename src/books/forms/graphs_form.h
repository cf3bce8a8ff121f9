#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `grafy`: draws accounts or indicator groups month by month, saves up to four pictures and prints them.
void showGraphs(Books& books);

} // namespace obrix::books

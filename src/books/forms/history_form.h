#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `hist_zak`: prints or exports the lines of accounts across the fiscal years that the company knows.
void showHistory(Books& books);

} // namespace obrix::books

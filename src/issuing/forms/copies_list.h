#pragma once

#include "framework/data/books.h"

namespace obrix::issuing {

/// "Seznam faktur pro opisy": the copies of issued documents, to search and correct.
void showCopies(Books& books);

} // namespace obrix::issuing

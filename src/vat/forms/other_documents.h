#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

/// The list of the other tax documents, in which they are entered, corrected and deleted.
void adaneji(Books& books);

} // namespace obrix::vat

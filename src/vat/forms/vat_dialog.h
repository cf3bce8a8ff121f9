#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

/// The VAT dialog: a range of periods, a kind of return, and one of seven outputs.
void danes(Books& books);

} // namespace obrix::vat

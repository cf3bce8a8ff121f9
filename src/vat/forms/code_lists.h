#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

/// The code list of the tax-document kinds.
void showKinds(Books& books);
/// The code list of the supplies under the reverse charge.
void showSupplyKinds(Books& books);

} // namespace obrix::vat

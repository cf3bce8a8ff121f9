#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The register of offsets, from which they are composed, agreed, deleted and posted.
void showOffsets(Books& books);

} // namespace obrix::saldo

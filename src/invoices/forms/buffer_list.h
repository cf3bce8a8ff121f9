#pragma once

#include "invoices/rules/buffer.h"

namespace obrix::invoices {

/// The list of a buffer's invoices, from which they are entered, corrected, printed and stored.
void zfaktury(Books& books, const Buffer& buffer);

} // namespace obrix::invoices

#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Asks which saldo account the posting check is to cover; 0 stands for all.
std::optional<int> fmkontr(Books& books);

} // namespace obrix::invoices

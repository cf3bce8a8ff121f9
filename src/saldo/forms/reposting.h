#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The conditions of the re-posting of receivables and payables, then the list from which it moves them one by one.
void repostReceivablesAndPayables(Books& books);

} // namespace obrix::saldo

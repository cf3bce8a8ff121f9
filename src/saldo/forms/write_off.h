#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The window of write-offs: every unsettled invoice, written off whole or in part against a counter account.
void showWriteOffs(Books& books);

} // namespace obrix::saldo

#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The browse of the pairing log, with search, a condition and a print of the rows that meet it.
void showPairingLog(Books& books);

} // namespace obrix::saldo

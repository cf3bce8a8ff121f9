#pragma once

#include "cash/rules/receipt.h"

namespace obrix::cash {

enum class Printing { AtOnce, ByDialog };

/// Prints a receipt of any kind in its form: as text on a shortened page of the receipt printer, which needs no dialog,
/// or with its layout. A split document has no text form and takes the A5 layout for it.
void printReceipt(Books& books, const Receipt& receipt, Printing printing);

} // namespace obrix::cash

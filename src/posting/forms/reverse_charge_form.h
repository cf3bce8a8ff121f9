#pragma once

#include "posting/rules/reverse_charge.h"

namespace obrix::posting {

/// The dialog of an invoice's reverse-charge records, which are to cover `totalBase`. `lines` change only when they are
/// saved, and then all have a base.
void fmpdp1(Books& books, ReverseChargeLines& lines, const Decimal& totalBase);

} // namespace obrix::posting

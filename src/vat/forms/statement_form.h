#pragma once

#include "vat/rules/reverse_charge_statement.h"

namespace obrix::vat {

/// The form of the reverse-charge statement, in which it is amended, printed and filed.
void fmpdp_res(Books& books, ReverseChargeStatement statement);

} // namespace obrix::vat

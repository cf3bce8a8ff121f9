#pragma once

#include "framework/values/decimal.h"

namespace obrix::inline values {

/// An amount in Czech words, run together as on a receipt: 1234.50 is "jedentisícdvěstětřicetčtyři50/100".
QString cslovy(const Decimal& amount);

} // namespace obrix::inline values

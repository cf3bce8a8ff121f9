#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `t0prum`: prints or exports the payment delays of the customers once.
void showPaymentDelays(Books& books);

} // namespace obrix::debtors

#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `t0neplz`: prints or exports the open customer invoices with their packaging deposits.
void showPackagingDeposits(Books& books);

} // namespace obrix::debtors

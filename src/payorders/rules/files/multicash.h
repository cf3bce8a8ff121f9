#pragma once

#include "framework/data/tables/payments.table.h"
#include "payorders/rules/payorders.table.h"

#include <vector>

namespace obrix::payorders::files {

/// The payments as the MultiCash and the fixed-width text files see them, accounts read by `xucet`.
std::vector<Xplatby> xplatby(const std::vector<Uhradyo>& payments, const QString& ownAccount);
/// `genmc`: the MultiCash file of format 5, nine tagged lines for each payment. `clientName` is as agreed with the
/// bank.
QByteArray genmc(const std::vector<Uhradyo>& payments, const QString& ownAccount, const QString& clientName);

} // namespace obrix::payorders::files

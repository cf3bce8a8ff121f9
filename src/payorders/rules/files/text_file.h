#pragma once

#include "framework/data/tables/payments.table.h"
#include "payorders/rules/files/text_layout.h"

#include <vector>

namespace obrix::payorders::files {

/// `gentxt` and `exp_txt`: the fixed-width text file of format 4, one line for each payment laid out by the user.
/// A field that payments do not have, a formula that fails on a payment, or a number wider than its item or of more
/// decimals than it writes, refuses the whole file.
QByteArray gentxt(const std::vector<Uhradyo>& payments, const QString& ownAccount, const TextLayout& layout);
/// One item's value of one payment as the line holds it.
QString formattedItem(const Pexport& item, const Value& value, int decimalPoint);

} // namespace obrix::payorders::files

#pragma once

#include "framework/data/tables/payments.table.h"

#include <QDate>
#include <vector>

namespace obrix::payorders::files {

/// `generujs`: the savings bank's HomeBanking file of format 3, a title line and one record of 117 characters for
/// each payment. `workingDate` stands in the title.
QByteArray homeBanking(const std::vector<Uhradyo>& payments, const QString& ownAccount, QDate workingDate);

} // namespace obrix::payorders::files

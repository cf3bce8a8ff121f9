#pragma once

#include "framework/data/tables/payments.table.h"

#include <QDate>
#include <vector>

namespace obrix::payorders::files {

/// `kb_km`: the ABO file of formats 1 and 2. `fileNumber` is the accounting-file number, `today` the computer's
/// date. Payments are grouped by payment date, at most 15 to a group.
QByteArray kb_km(const std::vector<Uhradyo>& payments, const QString& ownAccount, int fileNumber, QDate today);
/// `citidirect`: the CitiDirect file of format 6.
QByteArray citidirect(const std::vector<Uhradyo>& payments, const QString& ownAccount);

} // namespace obrix::payorders::files

#pragma once

#include "payorders/rules/payorders.table.h"

#include <vector>

namespace obrix::payorders::files {

/// The options of a foreign-currency export and what the file says of the firm.
struct ForeignOptions {
    QString skb_nazev;
    QString skb_mena = "EUR";
    QString skb_swift;
    qint64 skb_ucet = 0;
    qint64 skb_ucetp = 0;
    int skb_kodb = 300;
    QString companyName, companyStreet, companyTown;
};

/// The MultiCash file of format 7: a header, then one MT100 message for each payment. `fileName` is the bare name.
/// Amounts are written without their sign, as a credit note refunds what it says.
QByteArray foreignFile(const std::vector<PrikCm>& payments, const ForeignOptions& options, const QString& fileName);

} // namespace obrix::payorders::files

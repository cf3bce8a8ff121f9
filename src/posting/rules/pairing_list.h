#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// A row of the pairing log as the card of one of its two documents lists it.
struct PairingEntry {
    QString text;
    /// A write-off or an offset has no payment, and a posting by rule no invoice.
    QString invoiceId, paymentId;
    /// The kind of the log row.
    QString kind;
};

/// The invoices that a cash document or a bank item has paid, once for each step.
std::vector<PairingEntry> invoicesPaidBy(Books& books, const QString& paymentId);
/// All that has lowered an invoice's remainder.
std::vector<PairingEntry> paymentsOf(Books& books, const QString& invoiceId);

} // namespace obrix::posting

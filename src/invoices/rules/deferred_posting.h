#pragma once

#include "posting/rules/journal_writer.h"

namespace obrix::invoices {

/// The invoices of a side that were stored without a posting and still have none.
Query<Faktury> unpostedInvoices(Books& books, const QString& side);

/// Refuses an invoice that another station has posted or deleted.
void requireUnposted(const Faktury& invoice);

/// Writes the posting of a stored invoice into the open period of its type, or into its own when that is later.
/// Refuses, on rows read again inside its transaction, an invoice that another station has posted or deleted and lines
/// that the posting editor would refuse now.
void postInvoice(Books& books, const Faktury& invoice, const posting::PrePosting& lines,
                 const posting::PostingLocks& locks);

} // namespace obrix::invoices

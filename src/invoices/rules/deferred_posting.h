#pragma once

#include "posting/rules/journal_writer.h"

namespace obrix::invoices {

/// The invoices of a side that were stored without a posting and still have none.
Query<Faktury> unpostedInvoices(Books& books, const QString& side);

/// The invoice that a list shows, as it is stored now, found by its ID. Refuses, naming it, one that another station
/// has posted or deleted since the list was read.
Faktury rereadUnposted(Books& books, const Faktury& listed);
/// Refuses, naming it, an invoice that another station has posted or deleted: `now` is `listed` read again.
void requireUnposted(const Faktury& listed, const Faktury& now);

/// Writes the posting of a stored invoice into the open period of its type, or into its own when that is later.
/// Refuses, on rows read again inside its transaction, an invoice that another station has posted or deleted and lines
/// that the posting editor would refuse now.
void postInvoice(Books& books, const Faktury& invoice, const posting::PrePosting& lines,
                 const posting::PostingLocks& locks);

} // namespace obrix::invoices

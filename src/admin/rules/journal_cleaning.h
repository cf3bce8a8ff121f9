#pragma once

#include "admin/rules/journal_cleaning.table.h"
#include "framework/data/books.h"

// Postings and VAT records whose document no longer exists. Deleting them changes nothing else: balances, pairing
// and documents stay as they are.
namespace obrix::admin {

/// The lines of the journal and then of the general ledger whose document is gone, each in record order.
std::vector<OrphanLine> orphanLines(Books& books);
/// Deletes the listed lines that are still orphans, all in one transaction. Gives how many it deleted.
int deleteOrphanLines(Books& books, const std::vector<OrphanLine>& lines);

/// The VAT records of internal documents whose header is gone.
std::vector<OrphanVat> orphanVatRecords(Books& books);
/// Deletes the listed records whose header is still gone, in one transaction. Gives how many it deleted.
int deleteOrphanVatRecords(Books& books, const std::vector<OrphanVat>& records);

} // namespace obrix::admin

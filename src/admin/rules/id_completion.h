#pragma once

#include "framework/data/books.h"
#include "framework/data/document_keys.h"

// The repair of data of old versions that gives every document a new ID and links the journal, the pairing log and
// the reverse-charge records to them by the documents' keys. The menu never offers it.
namespace obrix::admin {

/// A document key that several documents share, or an ID drawn twice.
struct Repeated {
    QString value;
    int count = 0;
};

/// The new IDs, drawn in memory before anything is written.
struct IdPlan {
    /// New ID of each row by record number.
    std::map<RecordNumber, QString> cash, bank, invoices, copies;
    /// The invoices' old IDs, so that their reverse-charge records follow them.
    std::map<QString, QString> invoiceIds;
    DocumentKeys keys;
    std::vector<Repeated> repeatedIds, repeatedKeys;
};

struct IdLinks {
    /// Journal lines that found no document, and pairing rows that found no payment or invoice.
    std::vector<Hlaknif> unlinkedLines;
    std::vector<Plafa> unlinkedPairings;
    int journalMisses = 0, pairingMisses = 0;
};

/// Adds the ID columns that older tables lack, by the structure repair. False when a table could not be repaired.
bool addIdColumns(Books& books);

/// Draws the IDs and counts the repeated IDs and keys. Writes nothing.
IdPlan planIds(Books& books);

/// Writes the plan's IDs and links the journal, the pairing log and the reverse-charge records to them, in one
/// transaction. The plan must have no repeated ID or key.
IdLinks applyIds(Books& books, const IdPlan& plan);

} // namespace obrix::admin

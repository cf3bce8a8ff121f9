#pragma once

#include "framework/data/books.h"

// A central installation takes in the books of a branch that keeps some desks, bank accounts, invoice types and kinds
// of internal documents of the same company. Documents are known across installations by their IDs, so a document
// that is here already is never taken again, and merging the same books again changes nothing.
namespace obrix::admin {

/// What a merge took.
struct BranchMerge {
    int cash = 0, bank = 0, supplier = 0, customer = 0, other = 0;
    /// Documents of admitted codes that the branch stored without an ID, which cannot be told apart and are left out.
    int withoutId = 0;
    /// A box for each payment of the branch that pays an invoice that neither installation holds.
    QStringList unpaired;
};

/// The tables that a merge reads from the branch.
const QStringList& mergedTables();

/// Refuses with "Zatřídění dat se nepodařilo." a branch folder that lacks one of the merged tables or whose database
/// is damaged.
void requireBranchBooks(Books& branch);

/// Takes in one transaction what belongs to the desks, bank accounts, invoice types and kinds whose import switch is
/// on here: new documents by ID with their pairings, journal lines, ledger lines and VAT records, the settlement of
/// invoices held here by the new payments and then by the branch's write-offs and offsets that are not here yet, and
/// the branch's rows of those code lists, which keep their switch on. Refuses, taking nothing, the books of a company
/// with another number or of another fiscal year. `onStep` hears what the merge goes through.
BranchMerge mergeBranch(Books& books, Books& branch, const std::function<void(const QString&)>& onStep = {});

/// The closing box of a merge.
QString mergeSummary(const BranchMerge& merge);

} // namespace obrix::admin

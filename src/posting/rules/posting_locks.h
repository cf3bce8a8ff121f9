#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// The right to write documents and journal lines, which one station has at a time. A rule that writes them asks for
/// this as its proof. Keep it only for the write, never across a dialog: it ends with the handle.
class [[nodiscard]] PostingLocks {
public:
    /// Also keeps other stations from adding to the journal in any other way.
    void lockJournalHeader(Books& books) { header_ = books.hlaknif.lockHeader(); }
    /// Long work calls this at every step, or the locks could be taken over.
    void renew() { tables_.renew(); }

private:
    friend PostingLocks zamkni_hkf(Books& books, const QString& letters);
    explicit PostingLocks(LogicalLocks tables) : tables_(std::move(tables)) {}

    LogicalLocks tables_;
    Lock header_;
};

/// Takes the logical locks of the journal and of the tables that the letters name: "P" cash documents, "B" bank items,
/// "F" invoices, "S" the pairing log. Refuses with the holder's name, and then keeps none.
PostingLocks zamkni_hkf(Books& books, const QString& letters);

} // namespace obrix::posting

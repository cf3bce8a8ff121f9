#pragma once

#include "framework/data/books.h"
#include "framework/ui/position.h"

namespace obrix::ledger {

/// The VAT records of the document in the entry form, stored or in memory, and their dialog.
class EntryVat {
public:
    /// `supplyDate` is proposed for a record that has none.
    EntryVat(Books& books, ui::Position<Doklad1D> records, QDate supplyDate);

    /// For a line whose box the user has just ticked or cleared: the box then tells whether the line has a record.
    void editLineRecord(Doklad1& line) const;

    void editDocumentRecord() const;
    bool hasDocumentRecord() const;

private:
    Doklad1D recordToEdit(bool found) const;
    void store(const Doklad1D& record, bool found) const;

    Books& books_;
    ui::Position<Doklad1D> records_;
    QDate supplyDate_;
};

} // namespace obrix::ledger

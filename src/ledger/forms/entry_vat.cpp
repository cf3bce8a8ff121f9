/*
 * Opens the VAT dialog for one line or for the whole document and carries its answer back to the
 * records. Both routes look for a record, let `recordToEdit` prepare a copy and pass it to
 * `posting::dane_id`; only the answer Saved writes the copy back. The search has to come first,
 * because editing and removing act on the record at which it left the position.
 */
#include "ledger/forms/entry_vat.h"

#include "framework/ui/messages.h"
#include "framework/values/unique_names.h"
#include "ledger/rules/draft.h"
#include "posting/forms/vat_dialogs.h"

#include <algorithm>

namespace obrix::ledger {

using posting::VatRecordAnswer;

EntryVat::EntryVat(Books& books, ui::Position<Doklad1D> records, QDate supplyDate)
    : books_(books), records_(std::move(records)), supplyDate_(supplyDate)
{}

Doklad1D EntryVat::recordToEdit(bool found) const
{
    Doklad1D record = found ? records_.current().value() : Doklad1D();
    // Only a record without a supply date takes the proposal, and its period is then derived from
    // that same date.
    if (record.duzp.isNull()) {
        record.duzp = supplyDate_;
        record.obdobi = obdobi(supplyDate_);
    }
    return record;
}

void EntryVat::store(const Doklad1D& record, bool found) const
{
    if (found)
        records_.edit([&](Doklad1D& row) { row = record; });
    else
        records_.append(record);
}

void EntryVat::editLineRecord(Doklad1& line) const
{
    // The click has already flipped the box, so its opposite is the earlier state: a box that is
    // clear now was ticked before.
    const bool wasTicked = !line.ano_d;
    line.ano_d = false;
    if (line.ucet != 0 && hasAmount(line)) {
        const bool found = wasTicked && !line.id_d.isEmpty() && records_.find(Doklad1D::Id == line.id_d);
        ui::notice(books_, !wasTicked ? "Nový" : found ? "Našel" : "Nenašel");
        Doklad1D record = recordToEdit(found);
        const VatRecordAnswer answer = posting::dane_id(books_, record);
        if (answer == VatRecordAnswer::Saved) {
            // Each save gives the record a new ID and puts the same one in the line. An older
            // record is overwritten at the position found above, so its changed ID does not
            // matter.
            line.id_d = record.id = "X" + uniqueName();
            store(record, found);
        }
        // Cancelling keeps the tick only where a record was found; without a tick the line loses
        // its ID too.
        line.ano_d = answer == VatRecordAnswer::Saved || (answer == VatRecordAnswer::Cancelled && found);
    }
    if (!line.ano_d)
        line.id_d.clear();
}

void EntryVat::editDocumentRecord() const
{
    const bool found = records_.find(isForWholeDocument);
    Doklad1D record = recordToEdit(found);
    const VatRecordAnswer answer = posting::dane_id(books_, record);
    if (answer == VatRecordAnswer::Saved)
        store(record, found);
    else if (answer == VatRecordAnswer::Deleted && found)
        records_.remove();
}

bool EntryVat::hasDocumentRecord() const
{
    return std::ranges::any_of(records_.rows(), isForWholeDocument);
}

} // namespace obrix::ledger

#pragma once

#include "posting/rules/vat_correction.h"

namespace obrix::posting {

/// The button "oprava" of the lists: reads the stored document again, lets the user correct its tax data in `danepoo`,
/// stores them under the record lock and says so. True when the dialog was confirmed, also when the lock was then
/// refused, but not when another station has deleted the document meanwhile. Refuses what is no tax document with a
/// passing notice, and an advance invoice with a box.
bool correctVat(Books& books, const Pokladna& document);
bool correctVat(Books& books, const Platby& item);
/// The register offers the reverse-charge records too; the deferred posting leaves them alone.
enum class ReverseChargeRecords { Untouched, Offered };
bool correctVat(Books& books, const Faktury& invoice, ReverseChargeRecords records);

/// `dotaz` "A", "V" and " ".
enum class VatRecordAnswer { Saved, Deleted, Cancelled };

/// The dialog of an internal document's VAT record. `record` changes only when it is saved.
VatRecordAnswer dane_id(Books& books, Doklad1D& record);

} // namespace obrix::posting

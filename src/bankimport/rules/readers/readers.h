#pragma once

#include "bankimport/rules/parsing.h"

// The class readers: each turns the lines of a statement file into reader rows, in file order, and refuses a file
// it cannot take whole.
namespace obrix::bankimport::readers {

/// Formats 1 (`kb_km`, the KB account form) and 2 (`csob_abo`).
std::vector<ReaderRow> gpc(const StatementFile& file, int format);

/// Formats 13 (`ppl_txt`) and 15 (`cposta_txt`): the parcels paid on delivery as receipts of a fictitious account,
/// and a closing item that takes their total out again.
std::vector<ReaderRow> cashOnDelivery(const StatementFile& file, int format);

} // namespace obrix::bankimport::readers

#include "bankimport/rules/staging.h"

namespace obrix::bankimport::readers {

/// Formats 6 (`vstbmc`), 14 (`vstbvb`) and 16 (`vstbober`): the MT940 variants, staged items of the firm's accounts.
/// A foreign-currency statement asks its rate once, at its opening balance.
std::vector<Platbyd> mt940(const StatementFile& file, int format, const BankSetting& setting,
                           const RateQuestion& askRate);

} // namespace obrix::bankimport::readers

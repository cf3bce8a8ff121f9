#pragma once

#include "bankimport/rules/parsing.h"

// The class readers: each turns the lines of a statement file into reader rows, in file order, and refuses a file
// it cannot take whole.
namespace obrix::bankimport::readers {

/// Formats 1 (`kb_km`, the KB account form) and 2 (`csob_abo`).
std::vector<ReaderRow> gpc(const StatementFile& file, int format);

} // namespace obrix::bankimport::readers

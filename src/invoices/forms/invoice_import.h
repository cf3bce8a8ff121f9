#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// `natfan`: keeps the settings of invoice imports from other programs.
void showInvoiceImportSettings(Books& books);

/// `natfa`: chooses a setting, reads what it names and fills the empty import buffer. Whatever it refuses it shows,
/// and the buffer stays as it was.
void natfa(Books& books);

} // namespace obrix::invoices

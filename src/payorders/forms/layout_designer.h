#pragma once

#include "framework/data/books.h"

namespace obrix::payorders {

/// `nast_txt`: the designer of a fixed-width text layout. "Uložit" stores the layout into the export row's `POPIS1`.
void nast_txt(Books& books, Nastimp& row);

} // namespace obrix::payorders

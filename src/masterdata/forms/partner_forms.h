#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The partner's detail form. Every change is stored at once, and is left in `partner`.
void pafmp(Books& books, Afm& partner);

/// The further bank accounts alone, stored likewise.
void pafmp1(Books& books, Afm& partner);

/// Edits the invoicing note of the partner of that number.
void pafmpozn(Books& books, qint64 number);

} // namespace obrix::masterdata

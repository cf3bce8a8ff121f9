#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The rename form. For an account it also sets whether its synthetic account takes centres and jobs.
void fm_nazev(Books& books, const Anucty& account);
void fm_nazev(Books& books, const Str& centre);
/// Renames a job and sets its customer's company number.
void fm_nazev_zak(Books& books, const Uzakaz& job);

} // namespace obrix::masterdata

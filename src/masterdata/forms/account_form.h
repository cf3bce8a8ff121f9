#pragma once

#include "framework/data/books.h"

#include <map>

namespace obrix::masterdata {

/// The row last picked from each statutory layout. A correction row is looked for from there.
using PickedRows = std::map<const std::vector<Vykazy>*, int>;

/// The analytic account's detail form: its names and its rows in the statements. Every change is stored at once.
void pauctp(Books& books, Anucty& account, PickedRows& picked);

} // namespace obrix::masterdata

#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// In the order of their numbers.
Query<Str> centres(Books& books);
std::optional<Str> findCentre(Books& books, int centre);
/// Empty for 0 and for an unknown centre.
QString centreName(Books& books, int centre);

/// Whether a centre will do for an account that takes centres, or for account 0, which never requires one.
bool acceptsCentre(Books& books, int centre, int account);

} // namespace obrix::masterdata

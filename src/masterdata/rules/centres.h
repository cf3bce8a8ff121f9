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
/// Refuses, as the posting editor does, a centre of `after` that differs from its place in `before` and that the list
/// lacks: what stores settings whose centres postings take runs it on the record read again, inside the transaction of
/// the change. 0 is no centre and passes, and so does a centre that was stored already.
void refuseNewUnknownCentres(Books& books, const QList<int>& before, const QList<int>& after);

} // namespace obrix::masterdata

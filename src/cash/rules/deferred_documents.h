#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// The documents of all desks and periods that still have something to post, in the order of their entry.
Query<Pokladna> unpostedDocuments(Books& books);

/// Stores the type "U", "F" or "D"; any other letter leaves the stored one. A split header is always "R", and a
/// document for which a tax document was issued always "D". Gives the document as stored; one that another station
/// holds stays as it is, without a word; one that another station has deleted is refused.
Pokladna retype(Books& books, const Pokladna& document, const QString& type);
/// Stores the variable symbol in the same way.
Pokladna resymbol(Books& books, const Pokladna& document, qint64 symbol);

enum class UnpostedLayout { ByPeriod = 1, ByPartner, ByAccount, ByCurrency };

/// The unposted documents in the order of the layout, with `konto`, the desk's name `pokladna` and the name `partner`.
Dataset unpostedReport(Books& books, UnpostedLayout layout);

} // namespace obrix::cash

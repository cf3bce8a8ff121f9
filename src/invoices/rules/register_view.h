#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The invoices of one side of the register: "D" those received, any other letter those issued. The issued ones are
/// those of every other side mark that the register holds now, so that the index by side serves the list of either.
Where<Faktury> invoicesOfSide(Books& books, const QString& side);
/// What the register shows before the user filters it: "Dodavatelské faktury" or "Odběratelské faktury".
QString sideText(const QString& side);

} // namespace obrix::invoices

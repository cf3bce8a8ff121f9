#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The invoices of one side of the register: "D" those received, any other letter those issued.
Where<Faktury> invoicesOfSide(const QString& side);
/// What the register shows before the user filters it: "Dodavatelské faktury" or "Odběratelské faktury".
QString sideText(const QString& side);

} // namespace obrix::invoices

#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"

namespace obrix::invoices {

/// The invoices of one side of the register: "D" those received, any other letter those issued.
Where<Faktury> invoicesOfSide(const QString& side);
/// What the register shows before the user filters it: "Dodavatelské faktury" or "Odběratelské faktury".
QString sideText(const QString& side);

/// The rows of `r0faktaw`: the invoices in the order of side and record number, with the name of their type and their
/// record number as `recn`.
Dataset registerPrintRows(Books& books, std::vector<Faktury> invoices);

} // namespace obrix::invoices

#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Offers the rate of each currency of the side's open foreign invoices in turn, and revalues each one confirmed
/// before the next is offered.
void revalueOpenInvoices(Books& books, const QString& side);

} // namespace obrix::invoices

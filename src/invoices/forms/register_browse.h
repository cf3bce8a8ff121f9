#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// `hledfa`: the stored invoices of one side, with their cards, filter, print and corrections.
void showRegister(Books& books, const QString& side);

} // namespace obrix::invoices

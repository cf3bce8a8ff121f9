#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// `imppo_vendix`: the takings import form, which turns the Vendix till closings into receipts of a desk.
void imppo_vendix(Books& books);

} // namespace obrix::cash

#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// The button "tisk DD" of the browsers: lets the user complete, print and store the tax document for a stored payment.
void issueTaxDocument(Books& books, const Pokladna& receipt);
void issueTaxDocument(Books& books, const Platby& item);

} // namespace obrix::posting

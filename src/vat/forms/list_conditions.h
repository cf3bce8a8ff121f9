#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

// Each asks for the conditions of a list and prints it, as often as the user likes.

void showPostingCheck(Books& books);
void showAdvanceConditions(Books& books);
void showCreditNoteConditions(Books& books);

} // namespace obrix::vat

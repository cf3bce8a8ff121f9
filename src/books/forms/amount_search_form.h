#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `t1pohyb`: asks for an amount and prints the lines of it with the lines around them.
void showAmountSearch(Books& books);

/// `t2pohyb`: asks for an account and prints its lines with the partners that cancel them.
void showAgreement(Books& books);

} // namespace obrix::books

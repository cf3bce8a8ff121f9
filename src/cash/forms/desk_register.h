#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Keeps the register of desks, and the periods of the desks in line with the company's.
void showDeskRegister(Books& books);

} // namespace obrix::cash

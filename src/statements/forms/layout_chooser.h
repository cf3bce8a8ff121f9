#pragma once

#include "framework/data/books.h"

namespace obrix::statements {

/// Lets the user name and reset the company's six layouts, and then edit the rows of one of them.
void showCompanyLayouts(Books& books);

} // namespace obrix::statements

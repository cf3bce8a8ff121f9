#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `exporty`: writes the month-by-month amounts of the fiscal year into a workbook.
void showMonthlyExport(Books& books);

} // namespace obrix::books

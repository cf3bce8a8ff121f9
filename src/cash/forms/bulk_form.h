#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"

namespace obrix::cash {

/// The editor of the invoices of a bulk payment. All that is typed stays.
void avpoklh(Books& books, std::vector<Doklph>& lines, QString& driver);

} // namespace obrix::cash

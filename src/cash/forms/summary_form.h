#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"

namespace obrix::cash {

/// The editor of the items of a summary expense. Those confirmed with "OK" stay.
void avpokls(Books& books, std::vector<Doklps>& items, QString& worker);

} // namespace obrix::cash

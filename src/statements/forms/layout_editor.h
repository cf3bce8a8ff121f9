#pragma once

#include "framework/data/books.h"

namespace obrix::statements {

/// The editor of the rows of a company's layout.
void vykazy(Books& books, Table<Vykazy>& layout, const QString& title);

} // namespace obrix::statements

#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// `uctpo`, the form: the unposted cash documents, to be posted, paired or split one by one.
void showUnpostedDocuments(Books& books);

} // namespace obrix::cash

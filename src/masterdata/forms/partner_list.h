#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The code list of partners.
void showPartners(Books& books);

} // namespace obrix::masterdata

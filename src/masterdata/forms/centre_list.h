#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The code list of cost centres.
void showCentres(Books& books);

} // namespace obrix::masterdata

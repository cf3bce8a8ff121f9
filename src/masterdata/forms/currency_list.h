#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The code list of currencies and their rates.
void showCurrencies(Books& books);

} // namespace obrix::masterdata

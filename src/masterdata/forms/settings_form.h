#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The company settings form. Every change is stored at once, field by field.
void adodwn(Books& books);

} // namespace obrix::masterdata

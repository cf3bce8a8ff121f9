#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The condition form of the statement book and the daily turnovers.
void askStatementPrint(Books& books);

} // namespace obrix::bank

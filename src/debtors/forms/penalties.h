#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `t3spar`: the conditions of the penalty report of one side, printed or exported.
void printPenalties(Books& books, const QString& side);

} // namespace obrix::debtors

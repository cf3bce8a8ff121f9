#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `t0zak`: the costs and revenues of jobs across the fiscal years, optionally against a comparison range.
void showJobCosts(Books& books);

} // namespace obrix::books

#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The code list of jobs.
void showJobs(Books& books);

} // namespace obrix::masterdata

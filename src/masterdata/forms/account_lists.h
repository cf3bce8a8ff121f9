#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// The two code lists of the chart of accounts. Either prints the whole chart.
void showSyntheticAccounts(Books& books);
void showAnalyticAccounts(Books& books);

} // namespace obrix::masterdata

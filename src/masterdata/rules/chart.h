#pragma once

#include "framework/data/books.h"

#include <map>

namespace obrix::masterdata {

/// The chart of accounts as it was read once, for reports that look up many accounts.
struct Chart {
    explicit Chart(Books& books);

    /// An account that the chart lacks gives a row with nothing but its number.
    Anucty analytic(int account) const;
    Syucty synthetic(int account) const;

    std::map<int, Anucty> analytics;
    std::map<int, Syucty> synthetics;
};

} // namespace obrix::masterdata

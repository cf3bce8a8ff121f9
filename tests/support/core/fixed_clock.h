#pragma once

#include "framework/values/dates.h"

namespace obrix::test {

/// A clock that shows what the test sets.
struct FixedClock : Clock {
    QDateTime time{QDate(2012, 3, 15), QTime(10, 0)};

    QDateTime now() const override { return time; }
};

} // namespace obrix::test

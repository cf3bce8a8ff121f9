#pragma once

#include "framework/values/dates.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace obrix::test {

/// A clock that shows what the test sets. Its running time goes on with every move of the time forward, and stands
/// while the time is set back, as a machine's does when its user sets its clock.
struct FixedClock : Clock {
    QDateTime time{QDate(2012, 3, 15), QTime(10, 0)};

    QDateTime now() const override { return time; }
    qint64 runningSeconds() const override
    {
        const std::lock_guard guard(mutex_);
        const qint64 seconds = time.toSecsSinceEpoch();
        running_ += std::max<qint64>(seconds - lastSeen_.value_or(seconds), 0);
        lastSeen_ = seconds;
        return running_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::optional<qint64> lastSeen_;
    mutable qint64 running_ = 0;
};

} // namespace obrix::test

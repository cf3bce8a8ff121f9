#pragma once

#include <chrono>
#include <functional>

namespace obrix::inline store::engine {

/// Sleeps a short random time. A growing pause would let a station that has waited long lose to every newcomer.
void pauseBriefly();

/// Attempts at least once, and again until it succeeds or the time is up.
bool retry(std::chrono::milliseconds patience, const std::function<bool()>& attempt);

} // namespace obrix::inline store::engine

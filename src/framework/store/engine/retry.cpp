/*
 * Repeats an attempt until it succeeds or the time runs out, sleeping a random 200 to 2999
 * microseconds in between.
 */
#include "framework/store/engine/retry.h"

#include <QRandomGenerator>
#include <thread>

namespace obrix::inline store::engine {

void pauseBriefly()
{
    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::system()->bounded(200, 3000)));
}

bool retry(std::chrono::milliseconds patience, const std::function<bool()>& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!attempt()) {
        // Checked only after a failure, so zero patience still gives one attempt.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pauseBriefly();
    }
    return true;
}

} // namespace obrix::inline store::engine

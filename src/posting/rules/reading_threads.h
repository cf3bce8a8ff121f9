#pragma once

#include <algorithm>
#include <thread>

namespace obrix::posting {

/// How many connections read the books side by side: one a core, and at most four.
inline int readingThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
}

} // namespace obrix::posting

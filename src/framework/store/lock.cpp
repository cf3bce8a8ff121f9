/*
 * Hands a release action from one handle to another and runs it at most once, emptying the handle
 * before the action is called.
 */
#include "framework/store/lock.h"

#include <utility>

namespace obrix::inline store {

Lock::Lock(Lock&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}

Lock& Lock::operator=(Lock&& other) noexcept
{
    if (this != &other) {
        release();
        release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
}

void Lock::release()
{
    if (const auto release = std::exchange(release_, nullptr))
        release();
}

} // namespace obrix::inline store

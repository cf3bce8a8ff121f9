#pragma once

#include <functional>

namespace obrix::inline store {

/// A held record, header or table lock. It ends with its handle, or with the process. A station's own locks never
/// stand in its way, and may overlap.
class [[nodiscard]] Lock {
public:
    Lock() = default;
    explicit Lock(std::function<void()> release) : release_(std::move(release)) {}
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    ~Lock() { release(); }

    explicit operator bool() const { return release_ != nullptr; }
    void release();

private:
    std::function<void()> release_;
};

} // namespace obrix::inline store

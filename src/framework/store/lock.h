#pragma once

#include <memory>

namespace obrix::inline store {

/// A held record, header or table lock. It ends with its handle, or with the process. A station's own locks never
/// stand in its way, and may overlap.
class [[nodiscard]] Lock {
public:
    struct Hold;

    Lock();
    explicit Lock(std::unique_ptr<Hold> hold);
    Lock(Lock&&) noexcept;
    Lock& operator=(Lock&&) noexcept;
    ~Lock();

    explicit operator bool() const { return hold_ != nullptr; }
    void release();

private:
    std::unique_ptr<Hold> hold_;
};

} // namespace obrix::inline store

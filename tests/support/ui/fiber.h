#pragma once

#include <functional>
#include <memory>

namespace obrix::test {

/// Runs a function on a stack of its own in the same thread, so that it can be suspended inside a modal dialog.
class Fiber {
public:
    /// `body` must not throw. It starts at the first resume().
    explicit Fiber(std::function<void()> body);
    ~Fiber();

    /// Runs the body until it calls suspend() or ends.
    void resume();
    void suspend();
    bool isRunning() const;
    bool hasEnded() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace obrix::test

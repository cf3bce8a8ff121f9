/*
 * Switches between the caller's stack and a private one by means of ucontext, all in one thread.
 * resume() saves the caller and enters the body; suspend(), called from inside the body, saves the
 * body and returns to the point after the caller's switch. When the body returns, State::enter()
 * marks the end and jumps to that same point. Each switch is announced to the address sanitizer
 * before it and completed on the stack it arrives at.
 */
#include "support/ui/fiber.h"

#include <cstdint>
#include <sanitizer/common_interface_defs.h>
#include <ucontext.h>

namespace obrix::test {

namespace {

constexpr std::size_t stackSize = 8 << 20;

struct Stack {
    const void* bottom = nullptr;
    std::size_t size = 0;
};

// The address sanitizer has to be told of each change of stack.
void leaveFor([[maybe_unused]] const Stack& stack, [[maybe_unused]] void** fakeStack)
{
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_start_switch_fiber(fakeStack, stack.bottom, stack.size);
#endif
}

// Completes a switch and gives the bounds of the stack just left, which stay empty in a build
// without the sanitizer.
Stack arrive([[maybe_unused]] void* fakeStack)
{
    Stack left;
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_finish_switch_fiber(fakeStack, &left.bottom, &left.size);
#endif
    return left;
}

} // namespace

struct Fiber::State {
    /// makecontext passes only ints.
    static void enter(unsigned high, unsigned low)
    {
        // The constructor split the pointer into two 32-bit halves; they are joined again here.
        auto* state = reinterpret_cast<State*>(std::uintptr_t(high) << 32 | low);
        state->callerStack = arrive(nullptr);
        state->body();
        state->ended = true;
        // The null tells the sanitizer that this stack is left for good, so that it drops the
        // stack's fake frames.
        leaveFor(state->callerStack, nullptr);
        // Does not come back. No uc_link is set, so returning from enter() would end the thread.
        setcontext(&state->caller);
    }

    std::function<void()> body;
    std::unique_ptr<char[]> stack = std::make_unique_for_overwrite<char[]>(stackSize);
    ucontext_t own{}, caller{};
    Stack callerStack;
    bool running = false, ended = false;
};

Fiber::Fiber(std::function<void()> body) : state_(new State{std::move(body)})
{
    // makecontext() only alters a context that getcontext() has filled, so this comes first.
    getcontext(&state_->own);
    state_->own.uc_stack = {.ss_sp = state_->stack.get(), .ss_size = stackSize};
    const auto address = reinterpret_cast<std::uintptr_t>(state_.get());
    makecontext(&state_->own, reinterpret_cast<void (*)()>(&State::enter), 2, unsigned(address >> 32),
                unsigned(address));
}

// Defaulted here, where State is complete. A body still suspended is not unwound: its stack is
// freed and its locals' destructors do not run.
Fiber::~Fiber() = default;

// Requires that the body has not ended. Control returns here both from suspend() and from the
// body's end.
void Fiber::resume()
{
    void* fakeStack = nullptr;
    state_->running = true;
    leaveFor({state_->stack.get(), stackSize}, &fakeStack);
    swapcontext(&state_->caller, &state_->own);
    arrive(fakeStack);
    state_->running = false;
}

void Fiber::suspend()
{
    void* fakeStack = nullptr;
    leaveFor(state_->callerStack, &fakeStack);
    swapcontext(&state_->own, &state_->caller);
    // The next resume() may come from a different stack, so the caller's bounds are recorded again
    // on each return.
    state_->callerStack = arrive(fakeStack);
}

bool Fiber::isRunning() const
{
    return state_->running;
}

bool Fiber::hasEnded() const
{
    return state_->ended;
}

} // namespace obrix::test

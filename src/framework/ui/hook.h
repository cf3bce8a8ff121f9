#pragma once

#include <concepts>
#include <functional>

namespace obrix::ui {

/// What moved the focus, or changed a choice.
enum class Key {
    Enter,
    Tab,
    BackTab,
    Up,
    Down,
    /// The box took its last character.
    Full,
    Mouse,
    /// A hook's focus(), a button's shortcut, or the opening of the form.
    Other,
};

/// What a form does in answer to the user: `[&] { ... }` or `[&](Key key) { ... }`. It refuses by throwing a Refusal.
class Hook {
public:
    Hook() = default;
    template <std::invocable<Key> Action>
    requires(!std::same_as<Action, Hook>) Hook(Action action) : action_(std::move(action)) {}
    template <std::invocable Action>
    Hook(Action action) : action_([action = std::move(action)](Key) mutable { action(); })
    {
        static_assert(!std::same_as<std::invoke_result_t<Action>, bool>, "a hook refuses by throwing: see stay()");
    }

    void operator()(Key key) const
    {
        if (action_)
            action_(key);
    }

private:
    std::function<void(Key)> action_;
};

using Predicate = std::function<bool()>;

/// Refuses without a word: the box keeps the focus, or the button leaves the form open.
[[noreturn]] void stay();

} // namespace obrix::ui

#pragma once

#include "framework/values/field.h"

#include <functional>

namespace obrix::ui {

/// A type that a box can edit: that of a row's member, or an enumeration.
template <class T>
concept Bindable = !std::is_const_v<T> &&
                   (std::is_enum_v<T> || std::integral<T> || std::same_as<T, QString> || std::same_as<T, Decimal> ||
                    std::same_as<T, Period> || std::same_as<T, QDate> || std::same_as<T, QDateTime>);

template <class T>
Value valueOf(const T& content)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<int>(content);
    else
        return content;
}

/// Where a box keeps its value. Any variable or member converts to one, and has to outlive the form.
struct Binding {
    template <Bindable T>
    Binding(T& member)
        : field(Field::of<std::conditional_t<std::is_enum_v<T>, int, T>>({})),
          get([&member] { return valueOf(member); }), set([&member](const Value& value) { member = value.to<T>(); }),
          address(&member), firstChoice(std::is_enum_v<T> || std::same_as<T, bool> ? 0 : 1)
    {}
    /// A value that lives elsewhere. Without `set` it is only shown.
    Binding(Field field, std::function<Value()> get, std::function<void(const Value&)> set = {});

    /// Type and limits. A member of a row that the form knows gets those of its field.
    Field field;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    const void* address = nullptr;
    /// The number that stands for the first entry of a list.
    int firstChoice = 1;
};

} // namespace obrix::ui

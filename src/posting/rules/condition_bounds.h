#pragma once

#include "framework/data/books.h"

// What the condition forms of the reports share: a condition counts only while its box is ticked.
namespace obrix::posting {

/// Two bounds. A lower bound above the upper one means just that value.
template <class T>
struct Bounds {
    bool on = false;
    T from{}, to{};

    T last() const { return std::max(from, to); }
    bool admits(const T& value) const { return !on || (from <= value && value <= last()); }
};

/// "OBDOBĺ=2012/03", or "2012/01<=OBDOBĺ<=2012/03" for a range; amounts with two decimals.
template <class T>
QString inWords(const QString& name, const Bounds<T>& bounds)
{
    const auto text = [](const T& bound) {
        if constexpr (std::same_as<T, Decimal>)
            return bound.toString(2);
        else
            return Value(bound).toString();
    };
    return bounds.from < bounds.to ? text(bounds.from) + "<=" + name + "<=" + text(bounds.to)
                                   : name + '=' + text(bounds.from);
}

/// Gathers the conditions of a report for the store, and in words for its heading.
template <class Row>
struct ConditionBuilder {
    /// Adds one condition.
    void add(const Where<Row>& test, const QString& text)
    {
        podm = podm && test;
        words.push_back(text);
    }

    /// Adds a range while it is on.
    template <class T>
    void add(Column<Row, T> column, const QString& name, const Bounds<T>& bounds)
    {
        if (bounds.on)
            add(between(column, bounds.from, bounds.last()), inWords(name, bounds));
    }

    Where<Row> podm;
    QStringList words;
};

} // namespace obrix::posting

#pragma once

#include "framework/report/format.h"
#include "framework/report/scope.h"

#include <functional>
#include <optional>

namespace obrix::report {

/// A field, a condition, a computation or a text with fields in it, with its names already looked up.
struct Expression {
    std::function<Value(const Scope&)> evaluate;
    /// Depends on neither a row nor the page, so any Scope will do.
    bool constant = false;
    /// The dataset that a sum of it runs over: that of its first field.
    std::optional<int> source;
    std::optional<int> decimals;
    Format format;
    /// Text written in the layout itself, whose blanks are meant; a field's text loses its trailing ones.
    bool literal = false;

    static Expression of(Value value);

    explicit operator bool() const { return static_cast<bool>(evaluate); }
    Value operator()(const Scope& scope) const { return evaluate(scope); }
    /// A missing condition holds.
    bool holds(const Scope& scope) const { return !evaluate || !evaluate(scope).isEmpty(); }
    bool neverHolds() const { return constant && !holds({}); }
    Shown show(const Value& value, const Format& around) const { return shown(value, format.over(around), decimals); }
    QString text(const Scope& scope) const { return evaluate ? show(evaluate(scope), {}).text : QString(); }
};

/// The sum over the rows of the current group of a dataset.
Expression sumOf(Expression term, int source);
Expression choice(Expression condition, Expression yes, Expression no);

class Names;

/// Both throw Refusal for a fault of syntax or an unknown name.
Expression parseExpression(const QString& text, const Names& names);
/// A text with `{expression}` or `{expression:format}` in it. One that is nothing else keeps its value's type.
Expression parseText(const QString& text, const Names& names);

} // namespace obrix::report

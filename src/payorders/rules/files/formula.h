#pragma once

#include "framework/values/value.h"

#include <functional>
#include <memory>
#include <optional>

namespace obrix::payorders::files {

/// A formula of a text layout: fields by name, numbers, texts in double quotes, `+ - * /` and brackets. `+` also
/// joins texts and adds days to a date. Nothing else can be named, so a layout cannot reach beyond the payment.
class Formula {
public:
    /// No value when the text does not parse or names something else than one of `fields`.
    static std::optional<Formula> parse(const QString& text, const QStringList& fields);

    /// Throws std::domain_error when the values do not fit together, as a text divided by a number, or a division
    /// by zero.
    Value evaluate(const std::function<Value(const QString& field)>& fieldValue) const;

    struct Node;

private:
    explicit Formula(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
};

} // namespace obrix::payorders::files

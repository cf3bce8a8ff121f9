#pragma once

#include "framework/store/condition.h"

namespace obrix::inline store {

/// A part of a condition. A missing part holds for every row.
struct Condition::Node {
    enum class Kind { Field, RecordNumber, Not, And, Or };

    Kind kind;
    std::shared_ptr<const Node> left, right;
    Field field;
    Test test = Test::Equal;
    /// Of the field's type, but neither rounded nor cut.
    std::vector<Value> values;
};

} // namespace obrix::inline store

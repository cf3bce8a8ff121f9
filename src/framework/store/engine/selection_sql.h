#pragma once

#include "framework/store/any_table.h"
#include "framework/store/engine/encoding.h"

namespace obrix::inline store::engine {

/// A declared field as a stored table can give it.
struct Operand {
    std::string sql;
    /// Says how to read the cells: a number keeps its stored decimals.
    Field field;
};

/// A blank when the table lacks the field, and converted when it has it with another type. `likely` is where the field
/// is looked for first, as a table of the declared layout has it.
Operand operandOf(const Fields& stored, const Field& declared, int likely = -1);

/// The statements for a selection from one table, and the values to bind to any of them.
class SelectionSql {
public:
    SelectionSql(std::string table, const Fields& stored, const Selection& selection);

    std::string ordered(const std::string& columns) const;
    /// For sums and counts.
    std::string unordered(const std::string& columns) const;
    const std::vector<Cell>& values() const { return values_; }

private:
    std::string conditionSql(const Condition::Node* node);
    std::string testSql(const Operand& operand, const Condition::Node& node);
    std::string textTestSql(const Operand& operand, Condition::Test test, const Value& value);
    std::string numberTestSql(const Operand& operand, Condition::Test test, const Decimal& number);
    std::string listSql(const Operand& operand, const std::vector<Value>& values);
    std::string orderSql(const Selection& selection);

    std::string table_;
    const Fields& stored_;
    std::vector<Cell> values_;
    std::string filter_, order_, limit_;
    bool sortsText_ = false;
};

} // namespace obrix::inline store::engine

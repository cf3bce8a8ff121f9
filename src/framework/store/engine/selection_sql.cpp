#include "framework/store/engine/selection_sql.h"

#include "framework/store/engine/condition_node.h"
#include "framework/store/engine/sql_functions.h"

#include <algorithm>
#include <limits>

namespace obrix::inline store::engine {
namespace {

using Node = Condition::Node;
using Test = Condition::Test;

const char* comparisonSql(Test test)
{
    switch (test) {
    case Test::NotEqual:
        return " <> ?";
    case Test::Less:
        return " < ?";
    case Test::LessOrEqual:
        return " <= ?";
    case Test::Greater:
        return " > ?";
    case Test::GreaterOrEqual:
        return " >= ?";
    default:
        return " = ?";
    }
}

/// Only memos are stored with their trailing blanks.
std::string trimmedSql(const Operand& operand)
{
    return operand.field.type == FieldType::Memo ? "rtrim(" + operand.sql + ")" : operand.sql;
}

bool withinCell(const Field& field, const Decimal& number)
{
    return number.abs() <= Decimal::fromScaled(std::numeric_limits<qint64>::max(), field.decimals);
}

bool canHold(const Field& field, const Decimal& number)
{
    return withinCell(field, number) && number.round(field.decimals) == number;
}

/// Whether all selected rows have one value in that field, so that it does not order them.
bool fixes(const Node* node, const Field& field)
{
    if (node && node->kind == Node::Kind::And)
        return fixes(node->left.get(), field) || fixes(node->right.get(), field);
    return node && node->kind == Node::Kind::Field && node->test == Test::Equal && node->field.name == field.name;
}

/// A longer list is bound as one value: a statement may have only so many parameters, and the limit differs between
/// builds of SQLite and may be lowered on a connection. Shorter lists keep their plain form.
constexpr std::size_t longestBoundList = 100;

/// SQLite's JSON ends a text at an escaped NUL.
bool holdsNul(const Cell& cell)
{
    const auto* text = std::get_if<QByteArray>(&cell);
    return text && text->contains('\0');
}

/// The cells as a JSON array of integers and strings.
QByteArray jsonArray(const std::vector<Cell>& cells)
{
    QByteArray json = "[";
    for (const Cell& cell : cells) {
        if (json.size() > 1)
            json += ',';
        if (const auto* number = std::get_if<qint64>(&cell)) {
            json += QByteArray::number(*number);
            continue;
        }
        json += '"';
        for (const char byte : std::get<QByteArray>(cell)) {
            if (byte == '"' || byte == '\\')
                json += '\\';
            if (static_cast<unsigned char>(byte) < 0x20)
                json += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                json += byte;
        }
        json += '"';
    }
    return json + ']';
}

} // namespace

Operand operandOf(const Fields& stored, const Field& declared, int likely)
{
    const bool there = likely >= 0 && likely < std::ssize(stored) &&
                       stored[likely].name.compare(declared.name, Qt::CaseInsensitive) == 0;
    const int index = there ? likely : indexOf(stored, declared.name);
    if (index < 0)
        return {isText(declared) ? "''" : "0", declared};
    if (!sameKind(stored[index], declared))
        return {conversionSql(stored[index], declared), declared};
    return {quoted(stored[index].name), stored[index]};
}

SelectionSql::SelectionSql(std::string table, const Fields& stored, const Selection& selection)
    : table_(std::move(table)), stored_(stored)
{
    filter_ = " FROM " + table_ + " WHERE " + conditionSql(selection.condition.root());
    if (!selection.withDeleted)
        filter_ += " AND _deleted = 0";
    order_ = orderSql(selection);
    if (selection.limit)
        limit_ = " LIMIT " + std::to_string(std::max<qint64>(*selection.limit, 0));
}

std::string SelectionSql::ordered(const std::string& columns) const
{
    // No index has Czech order. Picking the few rows from their keys alone spares reading all the others whole.
    if (sortsText_ && !limit_.empty())
        return unordered(columns) + order_;
    return "SELECT " + columns + filter_ + order_ + limit_;
}

std::string SelectionSql::unordered(const std::string& columns) const
{
    if (limit_.empty())
        return "SELECT " + columns + filter_;
    return "SELECT " + columns + " FROM " + table_ + " WHERE _recno IN (SELECT _recno" + filter_ + order_ + limit_ +
           ")";
}

std::string SelectionSql::conditionSql(const Node* node)
{
    if (!node)
        return "1";
    if (node->kind == Node::Kind::Field)
        return testSql(operandOf(stored_, node->field), *node);
    if (node->kind == Node::Kind::RecordNumber)
        return testSql({"_recno", node->field}, *node);
    // The left part comes first in a statement of its own, because the values are collected in order.
    const std::string left = conditionSql(node->left.get());
    if (node->kind == Node::Kind::Not)
        return "NOT (" + left + ")";
    if (node->kind == Node::Kind::And)
        return left + " AND " + conditionSql(node->right.get());
    // SQLite's parser has little room for brackets, so a chain of alternatives gets only one pair.
    const bool chained = node->left->kind == Node::Kind::Or;
    return (chained ? left.substr(0, left.size() - 1) : "(" + left) + " OR " + conditionSql(node->right.get()) + ")";
}

std::string SelectionSql::testSql(const Operand& operand, const Node& node)
{
    if (node.test == Test::In)
        return listSql(operand, node.values);
    if (isText(operand.field))
        return textTestSql(operand, node.test, node.values[0]);
    if (operand.field.type == FieldType::Number)
        return numberTestSql(operand, node.test, node.values[0].toNumber());
    // A mark is written out, so that an index that holds only the rows without it serves the statement.
    if (operand.field.type == FieldType::Logical) {
        std::string sql = operand.sql + comparisonSql(node.test);
        sql.back() = node.values[0].toLogical() ? '1' : '0';
        return sql;
    }
    values_.push_back(encode(operand.field, node.values[0]));
    return operand.sql + comparisonSql(node.test);
}

std::string SelectionSql::textTestSql(const Operand& operand, Test test, const Value& value)
{
    const std::string text = trimmedSql(operand);
    if (test == Test::ContainsAnyCase) {
        values_.emplace_back(value.toString().toUpper().toUtf8());
        return "contains_upper(" + text + ", ?)";
    }
    const QByteArray bytes = value.toString().toUtf8();
    values_.emplace_back(bytes);
    if (test == Test::Contains)
        return "instr(" + text + ", ?) > 0";
    if (test != Test::StartsWith)
        return text + comparisonSql(test) + (test == Test::Equal || test == Test::NotEqual ? "" : " COLLATE czech");

    // A range can use an index. No UTF-8 text has the byte FF.
    values_.emplace_back(bytes + '\xff');
    const std::string range = text + " >= ? AND " + text + " < ?";
    if (!bytes.endsWith(' '))
        return range;
    values_.push_back(encode({}, value));
    return "(" + range + " OR " + text + " = ?)";
}

std::string SelectionSql::numberTestSql(const Operand& operand, Test test, const Decimal& number)
{
    const int decimals = operand.field.decimals;
    if ((test == Test::Equal || test == Test::NotEqual) && !canHold(operand.field, number))
        return test == Test::Equal ? "0" : "1";
    if (!withinCell(operand.field, number))
        return (test == Test::Less || test == Test::LessOrEqual) == (number > 0) ? "1" : "0";
    const bool upward = test == Test::Less || test == Test::GreaterOrEqual;
    values_.emplace_back((upward ? number.ceil(decimals) : number.floor(decimals)).toScaled(decimals));
    return operand.sql + comparisonSql(test);
}

std::string SelectionSql::listSql(const Operand& operand, const std::vector<Value>& values)
{
    std::vector<Cell> cells;
    for (const Value& value : values) {
        if (operand.field.type == FieldType::Number && !canHold(operand.field, value.toNumber()))
            continue;
        cells.push_back(encode(operand.field, value));
    }
    if (cells.size() > longestBoundList && std::ranges::none_of(cells, holdsNul)) {
        values_.emplace_back(jsonArray(cells));
        return trimmedSql(operand) + " IN (SELECT value FROM json_each(?))";
    }
    std::string list;
    for (Cell& cell : cells) {
        values_.push_back(std::move(cell));
        list += list.empty() ? "?" : ", ?";
    }
    return trimmedSql(operand) + " IN (" + list + ")";
}

std::string SelectionSql::orderSql(const Selection& selection)
{
    std::string sql = " ORDER BY ";
    for (const Selection::Key& key : selection.order) {
        const int index = indexOf(stored_, key.field);
        if (index < 0 || fixes(selection.condition.root(), stored_[index]))
            continue;
        const Field& field = stored_[index];
        sortsText_ |= isText(field);
        sql += quoted(field.name) + (isText(field) ? " COLLATE czech" : "") +
               (key.descending != selection.reversed ? " DESC, " : ", ");
    }
    return sql + (selection.reversed ? "_recno DESC" : "_recno");
}

} // namespace obrix::inline store::engine

/*
 * Builds a condition as a tree of nodes and tests rows in memory against it. The constructors
 * convert the values sought once, and matches() walks the tree through holds(), which brings the
 * row's value to a like form by comparable() before passes() compares the two. Nodes are constant
 * once built and shared by pointer, so combining conditions copies no subtree. A null root stands
 * for the condition that holds for every row, and the operators keep that meaning.
 */
#include "framework/store/condition.h"

#include "framework/store/engine/condition_node.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

#include <algorithm>

namespace obrix::inline store {
namespace {

using Node = Condition::Node;
using Test = Condition::Test;

bool searchesText(Test test)
{
    return test == Test::StartsWith || test == Test::Contains || test == Test::ContainsAnyCase;
}

Value comparable(const Field& field, const Value& value)
{
    if (field.type == FieldType::Number)
        return value.toNumber();
    // Trailing blanks do not count: a stored "AB  " equals a sought "AB".
    if (field.type == FieldType::Text || field.type == FieldType::Memo)
        return rtrim(value.toString());
    // A day past what the field holds still compares, with the days that it holds.
    if (field.type == FieldType::Date)
        return value.toDate();
    if (field.type == FieldType::DateTime)
        return value.toDateTime();
    return field.fitted(value);
}

bool passes(const Value& value, Test test, const std::vector<Value>& values)
{
    switch (test) {
    // Equal has exactly one value, so it can share the search of In. An empty list for In holds
    // for no row.
    case Test::Equal:
    case Test::In:
        return std::ranges::find(values, value) != values.end();
    case Test::NotEqual:
        return value != values[0];
    case Test::Less:
        return value < values[0];
    case Test::LessOrEqual:
        return value <= values[0];
    case Test::Greater:
        return value > values[0];
    case Test::GreaterOrEqual:
        return value >= values[0];
    case Test::StartsWith:
        return value.toString().startsWith(values[0].toString()) || value == values[0];
    case Test::ContainsAnyCase:
        return value.toString().toUpper().contains(values[0].toString().toUpper());
    case Test::Contains:
        break;
    }
    return value.toString().contains(values[0].toString());
}

bool holds(const Node* node, const Structure& structure, const void* row)
{
    // Reached for an empty condition and also below a Not: negating an empty condition gives one
    // that holds for no row.
    if (!node)
        return true;
    switch (node->kind) {
    case Node::Kind::Not:
        return !holds(node->left.get(), structure, row);
    case Node::Kind::And:
        return holds(node->left.get(), structure, row) && holds(node->right.get(), structure, row);
    case Node::Kind::Or:
        return holds(node->left.get(), structure, row) || holds(node->right.get(), structure, row);
    case Node::Kind::RecordNumber:
        return passes(structure.recno(row), node->test, node->values);
    case Node::Kind::Field:
        break;
    }
    // Found by name in the row's own structure, because the tested field carries no position. An
    // absent one gives a blank, converted to the tested type like a stored value.
    const int field = indexOf(structure.fields(), node->field.name);
    return passes(comparable(node->field, field < 0 ? Value() : structure.get(row, field)), node->test, node->values);
}

} // namespace

Condition::Condition(const Field& field, Test test, std::vector<Value> values)
{
    // passes() reads values[0] without looking at the size, and relies on this. Only In may have
    // no value or several.
    ensure(test == Test::In || values.size() == 1, "a comparison takes one value");
    Field tested = field;
    // The type kept in the node decides how holds() converts the row's value, so a search in a
    // number or a date runs over its text.
    if (searchesText(test) && field.type != FieldType::Memo)
        tested.type = FieldType::Text;
    // Text to search for keeps its trailing blanks, while the row's text loses its own: Contains
    // "AB " finds "AB CD", but not a text that ends in "AB".
    for (Value& value : values)
        value = searchesText(test) ? value.toString() : comparable(field, value);
    root_ = std::make_shared<Node>(Node{Node::Kind::Field, {}, {}, std::move(tested), test, std::move(values)});
}

Condition::Condition(Node root) : root_(std::make_shared<Node>(std::move(root))) {}

Condition Condition::recordNumber(Test test, RecordNumber recno)
{
    return Condition(Node{Node::Kind::RecordNumber, {}, {}, {.type = FieldType::Number}, test, {recno}});
}

Condition Condition::recordNumbers(std::span<const RecordNumber> recnos)
{
    return Condition(
        Node{Node::Kind::RecordNumber, {}, {}, {.type = FieldType::Number}, Test::In, {recnos.begin(), recnos.end()}});
}

Condition Condition::operator!() const
{
    return Condition(Node{Node::Kind::Not, root_});
}

Condition operator&&(const Condition& a, const Condition& b)
{
    return !a.root_ ? b : !b.root_ ? a : Condition(Node{Node::Kind::And, a.root_, b.root_});
}

Condition operator||(const Condition& a, const Condition& b)
{
    // An empty side already holds for every row, so the result is empty too, whereas && drops an
    // empty side and returns the other.
    return a.root_ && b.root_ ? Condition(Node{Node::Kind::Or, a.root_, b.root_}) : Condition();
}

bool Condition::matches(const Structure& structure, const void* row) const
{
    return holds(root(), structure, row);
}

} // namespace obrix::inline store

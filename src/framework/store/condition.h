#pragma once

#include "framework/values/structure.h"

#include <functional>
#include <memory>

namespace obrix::inline store {

/// A test of a row's fields, by name. The store turns it into SQL with bound values; matches() gives the same answer
/// for a row in memory. Texts are equal only to the letter, and less or greater in Czech order. An empty date is less
/// than any other. A field that an older table lacks counts as blank. ContainsAnyCase compares the texts in capitals,
/// as QString::toUpper() writes them, so that "č" finds "Č" but not "c".
class Condition {
public:
    enum class Test {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        StartsWith,
        Contains,
        ContainsAnyCase,
        In
    };
    struct Node;

    /// Holds for every row.
    Condition() = default;
    Condition(const Field& field, Test test, std::vector<Value> values);
    static Condition recordNumber(Test test, RecordNumber recno);
    /// Holds for the rows of these record numbers.
    static Condition recordNumbers(std::span<const RecordNumber> recnos);

    Condition operator!() const;
    friend Condition operator&&(const Condition& a, const Condition& b);
    friend Condition operator||(const Condition& a, const Condition& b);

    bool matches(const Structure& structure, const void* row) const;
    const Node* root() const { return root_.get(); }

private:
    explicit Condition(Node root);

    std::shared_ptr<const Node> root_;
};

/// A condition that fits one kind of row: `Faktury::Smefa == side && !Faktury::Zrufa`.
template <class Row>
struct Where {
    Where() = default;
    explicit Where(Condition untyped) : condition(std::move(untyped)) {}
    Where(Column<Row, bool> flag) : condition(flag.field(), Condition::Test::Equal, {true}) {}

    bool operator()(const Row& row) const { return condition.matches(Row::structure(), &row); }
    friend Where operator&&(const Where& a, const Where& b) { return Where(a.condition && b.condition); }
    friend Where operator||(const Where& a, const Where& b) { return Where(a.condition || b.condition); }
    friend Where operator!(const Where& a) { return Where(!a.condition); }

    Condition condition;
};

template <class Row, class T>
Where<Row> compare(Column<Row, T> column, Condition::Test test, const T& value)
{
    return Where<Row>(Condition(column.field(), test, {Value(value)}));
}

// clang-format off
template <class Row, class T> Where<Row> operator==(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::Equal, v); }
template <class Row, class T> Where<Row> operator!=(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::NotEqual, v); }
template <class Row, class T> Where<Row> operator<(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::Less, v); }
template <class Row, class T> Where<Row> operator<=(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::LessOrEqual, v); }
template <class Row, class T> Where<Row> operator>(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::Greater, v); }
template <class Row, class T> Where<Row> operator>=(Column<Row, T> c, const std::type_identity_t<T>& v) { return compare(c, Condition::Test::GreaterOrEqual, v); }
template <class Row> Where<Row> operator!(Column<Row, bool> flag) { return compare(flag, Condition::Test::Equal, false); }
template <class Row> Where<Row> operator&&(Column<Row, bool> a, Column<Row, bool> b) { return Where<Row>(a) && b; }
template <class Row> Where<Row> operator||(Column<Row, bool> a, Column<Row, bool> b) { return Where<Row>(a) || b; }
// clang-format on

/// Both bounds belong to the range.
template <class Row, class T>
Where<Row> between(Column<Row, T> column, const std::type_identity_t<T>& low, const std::type_identity_t<T>& high)
{
    return column >= low && column <= high;
}

template <class Row, class T>
Where<Row> oneOf(Column<Row, T> column, const std::vector<std::type_identity_t<T>>& values)
{
    return Where<Row>(Condition(column.field(), Condition::Test::In, {values.begin(), values.end()}));
}

template <class Row>
Where<Row> startsWith(Column<Row, QString> column, const QString& text)
{
    return compare(column, Condition::Test::StartsWith, text);
}

template <class Row>
Where<Row> contains(Column<Row, QString> column, const QString& text)
{
    return compare(column, Condition::Test::Contains, text);
}

template <class Row>
Where<Row> containsAnyCase(Column<Row, QString> column, const QString& text)
{
    return compare(column, Condition::Test::ContainsAnyCase, text);
}

/// The rows that stand after, or before, the one given.
template <class Row>
Where<Row> after(const Row& row)
{
    return Where<Row>(Condition::recordNumber(Condition::Test::Greater, row.recno));
}

template <class Row>
Where<Row> before(const Row& row)
{
    return Where<Row>(Condition::recordNumber(Condition::Test::Less, row.recno));
}

} // namespace obrix::inline store

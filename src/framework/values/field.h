#pragma once

#include "framework/values/value.h"

#include <vector>

namespace obrix::inline values {

enum class FieldType : char { Text = 'C', Number = 'N', Date = 'D', DateTime = 'T', Logical = 'L', Memo = 'M' };

/// One column of a table.
struct Field {
    /// In capitals. Names match regardless of letter case.
    QString name;
    FieldType type = FieldType::Text;
    /// Characters of a text; digits, sign and point of a number. 0 for a computed field, which has no limit.
    int width = 0;
    int decimals = 0;
    /// A number that holds a Period.
    bool period = false;
    /// A text that holds a path, which is of no use when cut.
    bool path = false;

    /// What a new row holds.
    Value blank() const;
    /// Whether a number has room with its sign, a text with all its characters, or a date with its year of four digits.
    bool fits(const Value& value) const;
    /// The value as this field holds it: converted to the field's type, a number rounded to the field's decimals, a
    /// text cut and without trailing blanks. Throws Refusal for a number, a date or a path that does not fit.
    Value fitted(const Value& value) const;

    /// Same name, type, width and decimals.
    bool sameLayout(const Field& other) const;

    /// A field without limits for values of the C++ type T. A Decimal is taken for an amount.
    template <class T>
    static Field of(const QString& name);
};

using Fields = std::vector<Field>;

/// The position of a field, or -1.
int indexOf(const Fields& fields, QStringView name);

template <class T>
Field Field::of(const QString& name)
{
    Field field{name.toUpper()};
    if constexpr (std::same_as<T, bool>)
        field.type = FieldType::Logical;
    else if constexpr (std::same_as<T, QDate>)
        field.type = FieldType::Date;
    else if constexpr (std::same_as<T, QDateTime>)
        field.type = FieldType::DateTime;
    else if constexpr (std::integral<T> || std::same_as<T, Decimal> || std::same_as<T, Period>)
        field.type = FieldType::Number;
    field.decimals = std::same_as<T, Decimal> ? 2 : 0;
    field.period = std::same_as<T, Period>;
    return field;
}

} // namespace obrix::inline values

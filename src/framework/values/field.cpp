#include "framework/values/field.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"

#include <algorithm>
#include <array>

namespace obrix::inline values {

Value Field::blank() const
{
    return fitted({});
}

namespace {

/// A stored date is eight digits YYYYMMDD, and a day of a later year would come back as another day, or as none.
bool holdsDay(QDate date)
{
    return !date.isValid() || (date.year() >= 1 && date.year() <= 9999);
}

} // namespace

bool Field::fits(const Value& value) const
{
    if (width == 0)
        return true;
    if (type == FieldType::Text)
        return rtrim(value.toString()).size() <= width;
    if (type == FieldType::Date || type == FieldType::DateTime)
        return holdsDay(type == FieldType::Date ? value.toDate() : value.toDateTime().date());
    if (type != FieldType::Number)
        return true;

    const Decimal number = value.toNumber().round(decimals);
    // The first number too wide is ten to the power of the whole digits that the field leaves. Every read and store of
    // a number asks this, so the usual widths take the power from a table instead of multiplying.
    static constexpr auto powers = [] {
        std::array<qint64, 19> powers{1};
        for (std::size_t digits = 1; digits < powers.size(); ++digits)
            powers[digits] = powers[digits - 1] * 10;
        return powers;
    }();
    const int digits = std::max(width - (decimals > 0) - (number < 0), 0);
    Decimal limit = Decimal::fromScaled(powers[std::min<std::size_t>(digits, powers.size() - 1)], decimals);
    for (int more = digits - int(powers.size() - 1); more > 0; --more)
        limit *= 10;
    return number.abs() < limit;
}

Value Field::fitted(const Value& value) const
{
    if ((type != FieldType::Text || path) && !fits(value))
        throw Refusal("Hodnota " + value.toString() + " se nevejde do pole " + name + ".");
    switch (type) {
    case FieldType::Text:
        return rtrim(width > 0 ? value.toString().left(width) : value.toString());
    case FieldType::Number:
        return period ? Value(value.toPeriod()) : Value(value.toNumber().round(decimals));
    case FieldType::Date:
        return value.toDate();
    case FieldType::DateTime:
        return value.toDateTime();
    case FieldType::Logical:
        return value.toLogical();
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

bool Field::sameLayout(const Field& other) const
{
    return name.compare(other.name, Qt::CaseInsensitive) == 0 && type == other.type && width == other.width &&
           decimals == other.decimals;
}

int indexOf(const Fields& fields, QStringView name)
{
    for (int index = 0; index < std::ssize(fields); ++index)
        if (name.compare(fields[index].name, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

} // namespace obrix::inline values

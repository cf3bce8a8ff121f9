/*
 * Implements the conversions, ordering and display of a value whose type is known only at run
 * time. Each conversion tries the types it can use and falls back to an empty result, so callers
 * need not check the type first. Comparison builds on these conversions: it picks the most
 * specific type the two sides call for and brings both to it. Emptiness and truth likewise rest on
 * the number or date a value converts to.
 */
#include "framework/values/value.h"

#include "framework/values/dates.h"
#include "framework/values/text.h"

namespace obrix::inline values {
namespace {

// Needs only operator<, so it serves the Qt date types alike.
template <class T>
std::weak_ordering order(const T& a, const T& b)
{
    return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

} // namespace

bool Value::isEmpty() const
{
    if (const auto* text = std::get_if<QString>(&content_))
        return QStringView(*text).trimmed().isEmpty();
    if (is<QDate>() || is<QDateTime>())
        return !toDate().isValid();
    // Null has no number and converts to zero, so it counts as empty here too.
    return toNumber().isZero();
}

Decimal Value::toNumber() const
{
    if (const auto* number = std::get_if<Decimal>(&content_))
        return *number;
    if (const auto* period = std::get_if<Period>(&content_))
        return period->number();
    // Text that is no number counts as 0.
    if (const auto* text = std::get_if<QString>(&content_))
        return Decimal::parse(*text).value_or(0);
    if (const auto* logical = std::get_if<bool>(&content_))
        return *logical ? 1 : 0;
    return {};
}

Period Value::toPeriod() const
{
    // Goes through the number, so the text "201203" gives that period, while a date gives 0 and
    // not its month.
    return Period(to<int>());
}

QDate Value::toDate() const
{
    if (const auto* date = std::get_if<QDate>(&content_))
        return *date;
    if (const auto* time = std::get_if<QDateTime>(&content_))
        return time->date();
    if (const auto* text = std::get_if<QString>(&content_))
        return parseDate(*text);
    return {};
}

QDateTime Value::toDateTime() const
{
    if (const auto* time = std::get_if<QDateTime>(&content_))
        return *time;
    return toDate().startOfDay();
}

bool Value::toLogical() const
{
    return !toNumber().isZero();
}

QString Value::toString() const
{
    struct Writer {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(const QString& text) const { return text; }
        QString operator()(const Decimal& number) const { return number.toString(); }
        QString operator()(Period period) const { return period.toString(); }
        QString operator()(QDate date) const { return dateText(date); }
        QString operator()(const QDateTime& time) const { return dateTimeText(time); }
        QString operator()(bool logical) const { return logical ? "ANO" : "NE"; }
    };
    return std::visit(Writer{}, content_);
}

std::weak_ordering operator<=>(const Value& a, const Value& b)
{
    // Null yields false and all else true, so null sorts first and two nulls are equal.
    if (a.isNull() || b.isNull())
        return !a.isNull() <=> !b.isNull();
    if (a.is<QString>() && b.is<QString>())
        return czechCompare(std::get<QString>(a.content_), std::get<QString>(b.content_)) <=> 0;
    // Must precede the test for dates: a date beside a time counts as its midnight, so the hour
    // still decides.
    if (a.is<QDateTime>() || b.is<QDateTime>())
        return order(a.toDateTime(), b.toDateTime());
    if (a.is<QDate>() || b.is<QDate>())
        return order(a.toDate(), b.toDate());
    return a.toNumber() <=> b.toNumber();
}

bool operator==(const Value& a, const Value& b)
{
    // Compares the characters themselves, not their rank in Czech order, and ignores only trailing
    // blanks.
    if (a.is<QString>() && b.is<QString>())
        return rtrim(a.toString()) == rtrim(b.toString());
    return (a <=> b) == 0;
}

QString alltstr(const Value& value)
{
    if (value.is<Decimal>() || value.is<Period>())
        return value.toNumber().toString(value.toNumber().isWhole() ? 0 : 2);
    if (value.is<QDate>() && value.isEmpty())
        return ".  .";
    if (value.isNull() || value.is<QDateTime>())
        return " ";
    return value.toString().trimmed();
}

} // namespace obrix::inline values

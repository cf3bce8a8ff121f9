/*
 * Converts field values to the integers and UTF-8 texts kept in SQLite, and back. A cell does not
 * say what its number means, so encode() and decode() both go by the field and have to change
 * together. Dates and times are packed as decimal digits with the year foremost, which makes
 * stored numbers sort in time order.
 */
#include "framework/store/engine/encoding.h"

#include "framework/values/text.h"

#include <sqlite3.h>

namespace obrix::inline store::engine {
namespace {

constexpr qint64 timeOfDay = 1'000'000;

qint64 timeNumber(const QDateTime& moment)
{
    if (!moment.date().isValid())
        return 0;
    const QTime time = moment.time();
    // 5 March 2024, 14:07:09 becomes 20240305 * 1000000 + 140709 = 20240305140709. Milliseconds
    // are dropped.
    return dateNumber(moment.date()) * timeOfDay + time.hour() * 10000 + time.minute() * 100 + time.second();
}

QDateTime timeOf(qint64 number)
{
    const int time = static_cast<int>(number % timeOfDay);
    const QDate date = dateOf(number / timeOfDay);
    return date.isValid() ? QDateTime(date, QTime(time / 10000, time / 100 % 100, time % 100)) : QDateTime();
}

} // namespace

bool isText(const Field& field)
{
    return field.type == FieldType::Text || field.type == FieldType::Memo;
}

bool sameKind(const Field& a, const Field& b)
{
    return a.type == b.type || (isText(a) && isText(b));
}

qint64 dateNumber(QDate date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // An invalid date leaves all three parts at 0 and so gives 0, which dateOf() turns back into
    // an invalid date.
    return year * qint64(10000) + month * 100 + day;
}

QDate dateOf(qint64 number)
{
    // Checked before the cast, so that a larger number cannot be cut down to a plausible date.
    if (number <= 0 || number > 9999'12'31)
        return {};
    const int digits = static_cast<int>(number);
    return {digits / 10000, digits / 100 % 100, digits % 100};
}

QString textOf(sqlite3_value* cell)
{
    // The text is asked for before its size, because this call may convert the cell to UTF-8 and
    // the size must be that of the result. NULL has size 0 and gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    const int size = sqlite3_value_bytes(cell);
    return size > 0 ? QString::fromUtf8(text, size) : QString();
}

Cell encode(const Field& field, const Value& value)
{
    switch (field.type) {
    case FieldType::Text:
        return rtrim(value.toString()).toUtf8();
    case FieldType::Number:
        // With two decimals 12.5 is stored as 1250, so changing a field's decimals changes what
        // its stored numbers mean.
        return value.toNumber().toScaled(field.decimals);
    case FieldType::Date:
        return dateNumber(value.toDate());
    case FieldType::DateTime:
        return timeNumber(value.toDateTime());
    case FieldType::Logical:
        return qint64(value.toLogical());
    case FieldType::Memo:
        // A memo keeps its trailing characters, unlike Text, which passes through rtrim().
        break;
    }
    return value.toString().toUtf8();
}

Value decode(const Field& field, sqlite3_value* cell)
{
    if (isText(field))
        return textOf(cell);
    const qint64 number = sqlite3_value_int64(cell);
    if (field.type == FieldType::Date)
        return dateOf(number);
    if (field.type == FieldType::DateTime)
        return timeOf(number);
    if (field.type == FieldType::Logical)
        return number != 0;
    if (field.period)
        return Period(static_cast<int>(number));
    return Decimal::fromScaled(number, field.decimals);
}

std::string quoted(const QString& name)
{
    // Names are nearly always plain ASCII without quotes, and a statement quotes each column once or twice: those are
    // copied as they are, without a round trip through UTF-8.
    std::string sql;
    sql.reserve(static_cast<std::size_t>(name.size()) + 2);
    sql += '"';
    for (const QChar letter : name) {
        // The first such letter drops what was built and converts the whole name: a"b becomes
        // "a""b".
        if (letter.unicode() >= 0x80 || letter == u'"')
            return '"' + QString(name).replace(u'"', "\"\"").toStdString() + '"';
        sql += static_cast<char>(letter.unicode());
    }
    sql += '"';
    return sql;
}

} // namespace obrix::inline store::engine

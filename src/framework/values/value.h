#pragma once

#include "framework/values/decimal.h"
#include "framework/values/period.h"

#include <QDateTime>
#include <QString>
#include <variant>

namespace obrix::inline values {

/// The content of any field, for code that finds fields by name: grids, reports, exports.
class Value {
public:
    Value() = default;
    Value(QString text) : content_(std::move(text)) {}
    Value(const char* text) : content_(QString(text)) {}
    Value(Decimal number) : content_(number) {}
    Value(int number) : content_(Decimal(number)) {}
    Value(qint64 number) : content_(Decimal(number)) {}
    Value(Period period) : content_(period) {}
    Value(QDate date) : content_(date) {}
    Value(QDateTime time) : content_(std::move(time)) {}
    template <std::same_as<bool> Logical>
    Value(Logical logical) : content_(logical)
    {}
    Value(double) = delete;

    /// T is QString, Decimal, Period, QDate, QDateTime or bool.
    template <class T>
    bool is() const
    {
        return std::holds_alternative<T>(content_);
    }
    bool isNull() const { return content_.index() == 0; }
    /// Null, blank, zero, false or an empty date or period.
    bool isEmpty() const;

    /// These convert where that makes sense (a number and its text, a date and a time) and else give the empty value.
    Decimal toNumber() const;
    Period toPeriod() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    bool toLogical() const;
    /// As a person reads it: "1234,50", "2012/03", "15.03.2012", "ANO".
    QString toString() const;

    /// T is any type that a row's member can have.
    template <class T>
    T to() const;

    /// Texts compare in Czech order, and a period as its number. Null comes first.
    friend std::weak_ordering operator<=>(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, QString, Decimal, Period, QDate, QDateTime, bool> content_;
};

template <class T>
T Value::to() const
{
    if constexpr (std::same_as<T, QString>)
        return toString();
    else if constexpr (std::same_as<T, Decimal>)
        return toNumber();
    else if constexpr (std::same_as<T, Period>)
        return toPeriod();
    else if constexpr (std::same_as<T, QDate>)
        return toDate();
    else if constexpr (std::same_as<T, QDateTime>)
        return toDateTime();
    else if constexpr (std::same_as<T, bool>)
        return toLogical();
    else
        return static_cast<T>(toNumber().toInteger());
}

/// Any value as trimmed text for a message: a whole number without decimals, any other with two.
QString alltstr(const Value& value = false);

} // namespace obrix::inline values

#pragma once

#include "framework/values/value.h"

#include <optional>

namespace obrix::report {

/// How a value is written. What is not set follows from the value.
struct Format {
    enum class Notation : quint8 { Natural, Grouped, Plain, ZeroFilled, Period, Mark };

    Notation notation = Notation::Natural;
    /// The digits of a zero-filled number.
    qint8 digits = 0;
    std::optional<qint8> decimals;
    std::optional<bool> blankZero;

    /// Reads words such as "2 blank". Gives no value when one is unknown.
    static std::optional<Format> parse(const QString& words, int accountDigits);
    /// This format, completed from another.
    Format over(const Format& fallback) const;
};

/// A value as it is printed.
struct Shown {
    /// Only a text may be wrapped. A token is a date, a period or a yes or no.
    enum class Kind { Text, Token, Number, Amount };

    QString text;
    Kind kind = Kind::Text;

    bool isNumber() const { return kind == Kind::Number || kind == Kind::Amount; }
};

/// `fieldDecimals` are those of the field that the value comes from, if it has one. The digits of an amount are
/// grouped by no-break spaces.
Shown shown(const Value& value, const Format& format, std::optional<int> fieldDecimals);

} // namespace obrix::report

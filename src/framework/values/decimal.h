#pragma once

#include <QString>
#include <compare>
#include <concepts>
#include <optional>

namespace obrix::inline values {

/// An exact decimal number: every amount, rate and coefficient is one.
///
/// Addition, subtraction and multiplication are exact (38 digits). Nothing rounds by itself: there is no operator/,
/// only divide() with the decimals wanted. Rounding is half away from zero. Overflow and division by zero throw Error.
/// Numbers compare by value, so 1.5 equals 1.50.
class Decimal {
public:
    constexpr Decimal() = default;
    template <std::integral Whole>
    requires(!std::same_as<Whole, bool>) constexpr Decimal(Whole whole) : units_(whole) {}
    Decimal(double) = delete;

    /// fromScaled(120050, 2) is 1200.50.
    static constexpr Decimal fromScaled(qint64 units, int decimals) { return {units, decimals}; }
    /// Reads "-1 234,56" or "-1234.56". Anything else, an empty text too, gives no value.
    static std::optional<Decimal> parse(QStringView text);

    /// How many decimals the number carries, trailing zeros included.
    int decimals() const { return decimals_; }
    bool isZero() const { return units_ == 0; }
    bool isWhole() const { return *this == truncate(0); }
    int sign() const { return (units_ > 0) - (units_ < 0); }
    Decimal abs() const { return units_ < 0 ? -*this : *this; }

    /// Each gives exactly that many decimals; a negative count means tens, hundreds and so on.
    Decimal round(int decimals) const;
    Decimal truncate(int decimals) const;
    Decimal floor(int decimals) const;
    Decimal ceil(int decimals) const;

    /// The number rounded to `decimals` and multiplied by ten to their power.
    qint64 toScaled(int decimals) const;
    /// The whole part.
    qint64 toInteger() const { return truncate(0).toScaled(0); }

    /// "-1234,50", with the decimals that the number carries.
    QString toString() const { return toString(decimals_); }
    QString toString(int decimals, QChar point = u',') const;
    /// "-1 234,50", as amounts are shown and printed.
    QString grouped(int decimals = 2) const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal divide(const Decimal& dividend, const Decimal& divisor, int decimals);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    using Units = __int128;
    enum class Rounding { HalfAway, TowardZero, Down, Up };

    constexpr Decimal(Units units, int decimals) : units_(units), decimals_(decimals) {}
    static Units quotient(Units dividend, Units divisor, Rounding rounding);
    Decimal rescaled(int decimals, Rounding rounding) const;

    Units units_ = 0;
    int decimals_ = 0;
};

/// The quotient, rounded once. `divide(amount * rate, units, 2)` converts a currency.
Decimal divide(const Decimal& dividend, const Decimal& divisor, int decimals);

/// `1200.50_d` is exactly that number.
Decimal operator""_d(const char* digits);

} // namespace obrix::inline values

/*
 * Calculates with decimal numbers held as a 128-bit count of units and a number of decimals, so
 * 12.50 is 1250 with 2. Operands are brought to common decimals by `shifted`, and checked
 * arithmetic throws where a result would not fit. Rounding goes through `quotient`, which
 * `rescaled` and `divide` both use.
 */
#include "framework/values/decimal.h"

#include "framework/values/errors.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <optional>

namespace obrix::inline values {
namespace {

using Units = __int128;
// Any number of 37 digits fits in `Units`, so `parse` can build it without overflow checks.
constexpr int maxDigits = 37;

[[noreturn]] void overflow()
{
    throw Error("Číslo je příliš velké.");
}

Units product(Units a, Units b)
{
    Units result;
    if (__builtin_mul_overflow(a, b, &result))
        overflow();
    return result;
}

/// `units` times ten to the power of `places`.
Units shifted(Units units, int places)
{
    // Zero or negative `places` leave the units unchanged. Callers rely on this when they pass a
    // difference to one operand and its negative to the other.
    for (; places > 0; --places)
        units = product(units, 10);
    return units;
}

Units magnitude(Units units)
{
    // The checked product catches the lowest value, whose negation does not fit.
    return units < 0 ? product(units, -1) : units;
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);

    Units units = 0;
    int digits = 0;
    std::optional<int> decimals;
    for (const QChar c : text) {
        // A digit beyond the limit falls through to the last branch and refuses the text. Leading
        // zeros count towards the limit too.
        if (c >= u'0' && c <= u'9' && digits < maxDigits) {
            units = units * 10 + (c.unicode() - u'0');
            ++digits;
            if (decimals)
                ++*decimals;
        } else if ((c == u',' || c == u'.') && !decimals) {
            // From the separator on, digits are counted as decimals, and a second separator is
            // refused: "1 234,56" gives 1'23456 units and 2 decimals.
            decimals = 0;
        } else if (!c.isSpace()) {
            return std::nullopt;
        }
    }
    // ",5" prints as "0,5": a number that would print with more digits than can be read back is refused now.
    if (digits == 0 || (decimals && digits == *decimals && digits >= maxDigits))
        return std::nullopt;
    return Decimal(negative ? -units : units, decimals.value_or(0));
}

Decimal::Units Decimal::quotient(Units dividend, Units divisor, Rounding rounding)
{
    const Units whole = dividend / divisor;
    const Units rest = magnitude(dividend % divisor);
    // The sign comes from the operands because `whole` may be zero: -1 / 2 gives 0, and rounding
    // half away must still reach -1.
    const int direction = (dividend < 0) == (divisor < 0) ? 1 : -1;
    // Comparing the rest with what is missing to the divisor finds a half without doubling, which
    // could overflow. For -25 / 10 the quotient is -2 and the rest 5, so HalfAway and Down give
    // -3, Up gives -2.
    const bool away = (rounding == Rounding::HalfAway && rest >= magnitude(divisor) - rest) ||
                      (rounding == Rounding::Down && direction < 0) || (rounding == Rounding::Up && direction > 0);
    return rest != 0 && away ? whole + direction : whole;
}

Decimal Decimal::rescaled(int decimals, Rounding rounding) const
{
    if (decimals >= decimals_)
        return {shifted(units_, decimals - decimals_), decimals};
    // A negative count divides and then puts the zeros back: 1250 rounded to -2 gives 13, then
    // 1300 with no decimals.
    const Units units = quotient(units_, shifted(1, decimals_ - decimals), rounding);
    return {shifted(units, -decimals), std::max(decimals, 0)};
}

Decimal Decimal::round(int decimals) const
{
    return rescaled(decimals, Rounding::HalfAway);
}

Decimal Decimal::truncate(int decimals) const
{
    return rescaled(decimals, Rounding::TowardZero);
}

Decimal Decimal::floor(int decimals) const
{
    return rescaled(decimals, Rounding::Down);
}

Decimal Decimal::ceil(int decimals) const
{
    return rescaled(decimals, Rounding::Up);
}

qint64 Decimal::toScaled(int decimals) const
{
    const Units units = round(decimals).units_;
    // The limit applies to the magnitude, so the lowest qint64 is refused as well.
    if (magnitude(units) > std::numeric_limits<qint64>::max())
        overflow();
    return static_cast<qint64>(units);
}

namespace {

/// The digits of a magnitude, at least `least` of them, with `point` before the last `decimals` and, where `gap` is
/// given, that character between groups of three of the whole digits.
QString digitsOf(Units magnitude, int decimals, QChar point, std::optional<QChar> gap)
{
    // 39 digits or as many as the decimals, their point and a gap for each three.
    const qsizetype room = std::max(39, decimals + 1) * 4 / 3 + 2;
    QVarLengthArray<char16_t, 64> text(room);
    // Digits are written backwards from the end, because the last one is found first.
    auto at = text.end();
    int written = 0;
    const auto put = [&](int digit) {
        // The gap waits for a further digit, so none leads the number: in 1234,50 it is written
        // just before the 1.
        if (written > decimals && gap && (written - decimals) % 3 == 0)
            *--at = gap->unicode();
        *--at = char16_t(u'0' + digit);
        if (++written == decimals)
            *--at = point.unicode();
    };
    // Most amounts fit in 64 bits, where a digit costs no division of 128.
    for (; magnitude > Units(std::numeric_limits<quint64>::max()); magnitude /= 10)
        put(static_cast<int>(magnitude % 10));
    // The second condition pads with zeros up to one whole digit: 5 units with 2 decimals become
    // "0,05", and zero still prints.
    for (auto rest = static_cast<quint64>(magnitude); rest != 0 || written <= decimals; rest /= 10)
        put(static_cast<int>(rest % 10));
    return QString(reinterpret_cast<const QChar*>(&*at), text.end() - at);
}

} // namespace

QString Decimal::toString(int decimals, QChar point) const
{
    const Decimal shown = round(decimals);
    const QString text = digitsOf(magnitude(shown.units_), shown.decimals_, point, std::nullopt);
    // The sign is taken after rounding, so -0.004 to two decimals prints "0,00" without a minus.
    return shown.units_ < 0 ? u'-' + text : text;
}

QString Decimal::grouped(int decimals) const
{
    const Decimal shown = round(decimals);
    const QString text = digitsOf(magnitude(shown.units_), shown.decimals_, u',', u' ');
    return shown.units_ < 0 ? u'-' + text : text;
}

Decimal Decimal::operator-() const
{
    return {product(units_, -1), decimals_};
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int decimals = std::max(a.decimals_, b.decimals_);
    Units sum;
    if (__builtin_add_overflow(shifted(a.units_, decimals - a.decimals_), shifted(b.units_, decimals - b.decimals_),
                               &sum))
        overflow();
    return {sum, decimals};
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // The decimals add up and are not trimmed: 1.50 * 0.20 is 0.3000.
    return {product(a.units_, b.units_), a.decimals_ + b.decimals_};
}

Decimal divide(const Decimal& dividend, const Decimal& divisor, int decimals)
{
    if (divisor.isZero())
        throw Error("Dělení nulou.");
    // Only one of the two operands is scaled, depending on the sign of `places`. For 1.2345 / 2 to
    // 2 decimals it is -2, so 12345 / 200 rounds to 62, that is 0.62.
    const int places = decimals + divisor.decimals_ - dividend.decimals_;
    const Units units = Decimal::quotient(shifted(dividend.units_, places), shifted(divisor.units_, -places),
                                          Decimal::Rounding::HalfAway);
    return {shifted(units, -decimals), std::max(decimals, 0)};
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    // The operand with fewer decimals is scaled up, so comparing a very large number with one of
    // many decimals can throw Error.
    return shifted(a.units_, b.decimals_ - a.decimals_) <=> shifted(b.units_, a.decimals_ - b.decimals_);
}

Decimal operator""_d(const char* digits)
{
    // The literal arrives as it is written in the source, with its digit separators, which `parse`
    // would refuse. Text that gives no number makes `value()` throw.
    return Decimal::parse(QString::fromLatin1(digits).remove(u'\'')).value();
}

} // namespace obrix::inline values

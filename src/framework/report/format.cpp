/*
 * Turns a value into the text to print and the kind that tells a caller whether it may be wrapped
 * or treated as a number. A format is parsed from words, completed with over() by the format
 * around it, and then applied by shown(), which settles the special notations and texts before it
 * hands decimals to shownNumber().
 */
#include "framework/report/format.h"

#include "framework/values/text.h"

namespace obrix::report {
namespace {

using Notation = Format::Notation;

Shown shownNumber(const Decimal& number, const Format& format, int naturalDecimals)
{
    // A natural number with decimals counts as an amount and is grouped, while 1234 with none
    // stays plain. Asking for decimals, even 0, makes it an amount too.
    const int decimals = format.decimals.value_or(naturalDecimals);
    const bool isAmount = format.notation == Notation::Grouped ||
                          (format.notation == Notation::Natural && (format.decimals || decimals > 0));
    const auto kind = isAmount ? Shown::Kind::Amount : Shown::Kind::Number;
    // Zero is judged after rounding: 0.004 at two decimals is left blank.
    if (format.blankZero == true && number.round(decimals).isZero())
        return {{}, kind};
    if (format.notation == Notation::ZeroFilled)
        return {zeroFilled(number.toInteger(), format.digits), kind};
    return {isAmount ? number.grouped(decimals).replace(u' ', QChar::Nbsp) : number.toString(decimals), kind};
}

} // namespace

std::optional<Format> Format::parse(const QString& words, int accountDigits)
{
    static const std::map<QString, Notation> notations{{"grouped", Notation::Grouped},
                                                       {"plain", Notation::Plain},
                                                       {"period", Notation::Period},
                                                       {"mark", Notation::Mark}};

    Format format;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        // Tested first, so a lone "0" means no decimals, while "000" means zero-filled to three
        // digits.
        if (word.size() == 1 && word[0].isDigit()) {
            format.decimals = word[0].digitValue();
        } else if (word == "account" || (word.size() < 20 && word.count(u'0') == word.size())) {
            format.notation = Notation::ZeroFilled;
            format.digits = static_cast<qint8>(word == "account" ? accountDigits : word.size());
        } else if (word == "blank" || word == "zero") {
            format.blankZero = word == "blank";
        } else if (notations.contains(word)) {
            format.notation = notations.at(word);
        } else {
            return {};
        }
    }
    return format;
}

Format Format::over(const Format& fallback) const
{
    // The fallback is taken whole, with its digits and decimals, before what is set here goes on
    // top.
    Format merged = notation == Notation::Natural ? fallback : *this;
    // Decimals meant for the amounts around it must not reach a number that has a notation of its own.
    if (decimals)
        merged.decimals = decimals;
    merged.blankZero = blankZero ? blankZero : fallback.blankZero;
    return merged;
}

Shown shown(const Value& value, const Format& format, std::optional<int> fieldDecimals)
{
    // Comes before the null test, since an empty value still has to yield a token.
    if (format.notation == Notation::Mark)
        return {value.isEmpty() ? "" : "X", Shown::Kind::Token};
    if (value.is<QString>())
        return {rtrim(value.toString())};
    if (value.isNull())
        return {};
    if (format.notation == Notation::Period)
        return {value.toPeriod().toString(), Shown::Kind::Token};
    if (value.is<Decimal>()) {
        const Decimal number = value.toNumber();
        return shownNumber(number, format, fieldDecimals.value_or(number.decimals()));
    }
    return {format.blankZero == true && value.isEmpty() ? QString() : value.toString(), Shown::Kind::Token};
}

} // namespace obrix::report

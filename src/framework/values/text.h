#pragma once

#include <QString>

#include <tuple>
#include <utility>

// Texts in rows and boxes carry no trailing blanks, so == compares them rightly.
namespace obrix::inline values {

/// Without trailing blanks.
QString rtrim(QString text);
/// Exactly `width` characters: cut, or filled with blanks on the right.
QString padRight(const QString& text, int width);
/// At least `width` characters, filled on the left.
QString padLeft(const QString& text, int width, QChar fill = u' ');
QString padLeft(qint64 number, int width, QChar fill = u' ');
/// "000042"
QString zeroFilled(qint64 number, int width);
/// A code kept as a number, such as a company number or a post code, as it is written: zero-filled to its width, and
/// empty for 0. A spreadsheet would drop the zeros of a number.
QString codeText(qint64 number, int width);
/// "Příjem" gives "Prijem".
QString withoutDiacritics(const QString& text);
/// The whole number at the start of a text, after any blanks; 0 when there is none, the greatest (least) qint64
/// when it has too many digits.
qint64 leadingNumber(QStringView text);

/// Czech dictionary order ("ch" after "h"), ignoring trailing blanks: negative, zero or positive.
int czechCompare(QStringView a, QStringView b);

struct CzechLess {
    bool operator()(QStringView a, QStringView b) const { return czechCompare(a, b) < 0; }
};

/// Keys of several parts, such as (period, type, kind, number), part by part, their texts in Czech order.
struct CzechTupleLess {
    template <class... Parts>
    bool operator()(const std::tuple<Parts...>& a, const std::tuple<Parts...>& b) const
    {
        return compare(a, b, std::index_sequence_for<Parts...>{}) < 0;
    }

private:
    static int part(const QString& a, const QString& b) { return czechCompare(a, b); }
    template <class Part>
    static int part(const Part& a, const Part& b)
    {
        return a < b ? -1 : b < a ? 1 : 0;
    }
    template <class Key, std::size_t... At>
    static int compare(const Key& a, const Key& b, std::index_sequence<At...>)
    {
        int order = 0;
        ((order = order != 0 ? order : part(std::get<At>(a), std::get<At>(b))), ...);
        return order;
    }
};

} // namespace obrix::inline values

#pragma once

#include <QString>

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

} // namespace obrix::inline values

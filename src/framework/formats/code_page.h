#pragma once

#include <QByteArray>
#include <QString>

namespace obrix::formats {

/// ISO 8859-2 is met only in files that name it, as an XML declaration does.
enum class CodePage { Windows1250, Dos852, Kamenicky, Iso8859_2 };

/// One character for each byte, so that encode() gives all 256 back: a byte that the code page leaves unassigned
/// becomes the control character of its number.
QString decode(QByteArrayView bytes, CodePage page = CodePage::Windows1250);
/// One byte for each character. One that the code page lacks loses its accent, or takes its plain letter or sign (ø
/// "o", the minus sign "-"), or else becomes "?".
QByteArray encode(QStringView text, CodePage page = CodePage::Windows1250);
/// Whether text that decoded from UTF-8 without an error was written as such. Text in code page 1250 may happen to be
/// valid UTF-8 too ("KNÍŽKA", "RŮŽENA"), but then it reads as marks, Arabic or Hangul: it is taken as UTF-8 only when
/// one of its characters is one that code page 1250 writes, of the Latin, Greek, Cyrillic or Han script, a sign such
/// as £, ² or →, or one of four bytes such as an emoji, counting a letter and the accents after it as one. Bytes meant
/// in a DOS code page form UTF-8 more often, and then read as Cyrillic or Han as well ("ĎÁBLICE", "ŠŤÁVA"): for `page`
/// other than 1250 only Latin letters, signs and four bytes count.
bool meantAsUtf8(QStringView text, CodePage page = CodePage::Windows1250);
/// For files that people edit: UTF-8 when they begin with its mark, or when the bytes are valid as such and read as
/// meant (see meantAsUtf8); else code page 1250.
QString decodeUtf8Or1250(QByteArrayView bytes);

/// Puts right the Czech letters of a text in code page 852 that was read as code page 1250.
QString latwin(QString text);
/// Takes the accents off Czech letters (and off Ĺ); all others, such as ä, stay.
QString winnic(QString text);

} // namespace obrix::formats

#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

// Text files of other programs are read in code page 1250, their columns counted in bytes.
namespace obrix::posting {

/// Whether text that decoded from UTF-8 without an error was written as such. Text in code page 1250 may happen to be
/// valid UTF-8 too ("KNÍŽKA", "RŮŽENA"), but then it reads as marks, Arabic or Hangul: it is taken as UTF-8 only when
/// one of its characters is one that code page 1250 writes, of the Latin, Greek, Cyrillic or Han script, or one of four
/// bytes such as an emoji.
bool meantAsUtf8(QStringView text);

/// The line, counted from 1, of the first byte above 127 in bytes that are valid UTF-8 as a whole and read as text
/// meant in UTF-8 (see meantAsUtf8) or begin with the mark of UTF-8. None for any other bytes. Lines end in CR LF, a
/// lone LF or a lone CR.
std::optional<qint64> firstUtf8Line(QByteArrayView bytes);

} // namespace obrix::posting

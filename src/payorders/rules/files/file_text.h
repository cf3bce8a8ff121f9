#pragma once

#include "framework/formats/code_page.h"
#include "framework/values/decimal.h"

#include <QDate>
#include <QString>

// What every payment file shares: its texts, numbers and line ends.
namespace obrix::payorders::files {

inline const QString crlf = QStringLiteral("\r\n");

/// A text of a payment that goes into a file: control characters and line breaks become blanks, so that no payment
/// can add a line of its own.
QString cleaned(QString text);
/// A text as held, for a field that the bank takes as it was typed: its letters in code page 1250, and what that code
/// page lacks in its plain form (as inCodePage), so that no sign reaches the bank as "?".
QString held(const QString& text);
/// Trimmed, in plain ASCII letters (as inAscii) and in capitals.
QString plain(const QString& text);
/// Plain ASCII letters in capitals, blanks kept.
QString plainUpper(const QString& text);
/// For a file "bez diakritiky": letters without their accents and the signs of a Czech text in plain ASCII ("ł" "l",
/// "ß" "ss", "€" "EUR", dashes "-", quotes '"'); any other character that ASCII lacks becomes "?".
QString inAscii(const QString& text);
/// What a code page lacks in its plain ASCII form (as inAscii), so that "–" or "€" of a file in code page 852 does
/// not reach the bank as "?".
QString inCodePage(const QString& text, formats::CodePage page);
/// An amount in hundredths as a whole number: 1234.50 gives 123450.
QString hundredths(const Decimal& amount);
/// DDMMYY, YYMMDD and the like, by Qt's date format.
QString dated(QDate date, const QString& format);
/// The bytes of a whole file in code page 1250, or in another one.
QByteArray encoded(const QString& text, formats::CodePage page = formats::CodePage::Windows1250);

} // namespace obrix::payorders::files

#pragma once

#include "framework/report/style.h"

class QFont;

// Texts are measured without any device, so that pages break alike on screen, on paper and in files.
namespace obrix::report {

constexpr double millimetresPerPoint = 25.4 / 72;

QString familyOf(const Style& style);
/// Unhinted and unkerned, so that it takes the room that textWidth() gives.
QFont fontOf(const Style& style, int pixelSize);

double lineHeight(const Style& style);
/// From the top of a line down to where the letters stand.
double baseline(const Style& style);
/// Of the widest line.
double textWidth(QStringView text, const Style& style);

/// Breaks lines between words, and inside a word only when it alone is too wide. Each break is an added
/// QChar::LineSeparator, so taking those out gives the text back.
QString wrapped(const QString& text, const Style& style, double width);
/// The lines between both kinds of break.
QList<QStringView> linesOf(QStringView text);

} // namespace obrix::report

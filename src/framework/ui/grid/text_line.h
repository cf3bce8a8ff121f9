#pragma once

#include <QTextLayout>
#include <memory>

class QPainter;

namespace obrix::ui {

/// A text laid out on one line as QPainter::drawText() lays out a single line, so that a grid shapes each text once
/// for measuring and painting it. Null for an empty text, for one that Qt changes before it lays it out (tabs, breaks,
/// line separators, variants of its length) and in a font whose lines Qt draws after the letters.
std::shared_ptr<const QTextLayout> layOutLine(const QString& text, const QFont& font);
/// Whether a text holds nothing but digits, blanks and the signs of amounts, dates and periods.
bool isNumberText(const QString& text);
/// The font laid out in without shaping. A number needs none in a Latin font, as its digits and signs stand side by
/// side as they are, and shaping takes longer than all the rest of laying a short text out and drawing it.
QFont numberFont(const QFont& font);
/// The advance of a text laid out so: QFontMetrics::horizontalAdvance() of the same text.
int advanceOf(const QTextLayout& layout);
/// Draws it where QPainter::drawText(room, alignment | Qt::TextSingleLine, text) would draw the text, from left to
/// right.
void drawLine(QPainter& painter, const QRect& room, Qt::Alignment alignment, const QTextLayout& layout);

} // namespace obrix::ui

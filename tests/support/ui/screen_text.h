#pragma once

#include <QStringList>

class QWidget;

namespace obrix::test {

/// A caption as tests write it: without outer blanks, a closing colon or the mark of a shortcut letter.
QString bare(const QString& caption);
/// A button's caption as the user reads it, without the "&" that marks its access key.
QString withoutAccessKey(const QString& caption);
/// What a box shows.
QString valueIn(const QWidget& box);
/// The entries of a list or option group.
QStringList entriesIn(const QWidget& box);
/// The texts of the visible labels, boxes and buttons.
QStringList textsIn(const QWidget& window);
/// The path, without an ending, of a picture or report of the running test; empty unless OBRIX_SHOTS asks for them.
QString shotPath(int number, const QString& name);

/// The edges of the frame of `framed`, as `window` shows it, that lack their line: a row or column of pixels, within
/// the outermost ones that the screen's scale gives a line, darker than the window's ground along nine tenths of it.
QStringList edgesWithoutLine(QWidget& window, const QWidget& framed);

/// Runs the tests that `filter` names again, in a program of their own on the laptop's screen at a quarter larger
/// scale, as many users set it; with `pictures` taken, so that any window larger than the screen fails them. Gives
/// what went wrong, or nothing; nothing too in such a program itself.
QString failuresOnAScaledScreen(const QString& filter, bool pictures = true);

} // namespace obrix::test

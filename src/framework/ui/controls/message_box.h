#pragma once

#include <QMessageBox>

namespace obrix::ui {

/// Throws away the keys and clicks that wait in the queue, so that a box about to appear answers to none that was
/// pressed before it was there: an Enter typed ahead for the next box must not answer a question.
void discardTypedAhead();

/// Shows a text as it stands, with OK, Yes, No or Cancel in the language `txjazyk`, and gives the button pressed. The
/// first letter of a button presses it.
QMessageBox::StandardButton runMessageBox(int txjazyk, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton preset);

} // namespace obrix::ui

#pragma once

#include <QMessageBox>

namespace obrix::ui {

/// Shows a text as it stands, with OK, Yes, No or Cancel in the language `txjazyk`, and gives the button pressed. The
/// first letter of a button presses it.
QMessageBox::StandardButton runMessageBox(int txjazyk, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton preset);

} // namespace obrix::ui

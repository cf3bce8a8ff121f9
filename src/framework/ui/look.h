#pragma once

#include <QIcon>

namespace obrix::ui {

/// Gives the application its style and icon, and Qt's own dialogs the language `txjazyk`.
void setUpLook(int txjazyk = 0);

/// A Bootstrap icon by its name. Throws Error for an unknown one.
QIcon icon(const QString& name);
QIcon icon(const QString& name, const QColor& colour);
QIcon programIcon();
/// A file of a pictures/ folder, such as "logo.svg".
QPixmap pictureOfHeight(const QString& name, int height);

} // namespace obrix::ui

#pragma once

#include <QIcon>

class QImage;
class QPainter;
class QPalette;

namespace obrix::ui {

/// Gives the application its style and icon, and Qt's own dialogs the language `txjazyk`.
void setUpLook(int txjazyk = 0);

/// A Bootstrap icon by its name. Throws Error for an unknown one.
QIcon icon(const QString& name);
QIcon icon(const QString& name, const QColor& colour);
QIcon programIcon();
/// A file of a pictures/ folder, such as "logo.svg".
QPixmap pictureOfHeight(const QString& name, int height);

/// The image that the painter paints on, where an image copied there comes out in the pixels that painting there
/// gives: an RGB32 or premultiplied ARGB32 one at a ratio of 1, painted at whole pixels, unscaled and opaque; else
/// null.
const QImage* copyableImage(const QPainter& painter);
/// Whether the palette is of plain colours only: a texture or a gradient is laid from where the painter starts.
bool solidPalette(const QPalette& colours);

} // namespace obrix::ui

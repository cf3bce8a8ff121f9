#pragma once

#include "framework/report/box.h"

class QPainter;

namespace obrix::report {

/// Paints so that the whole paper fills `target`, and leaves the painter as it was.
void paintSheet(QPainter& painter, const Sheet& sheet, const QRectF& target);

/// Where the picture of a box lands: as large as it can be without distortion.
QRectF pictureRect(const Box& box);
/// The picture of a box as a PNG file.
QByteArray pngOf(const Box& box);

} // namespace obrix::report

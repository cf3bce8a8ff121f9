#pragma once

#include <QString>

namespace obrix::formats {

/// Writes an OLE compound file, the container of an Excel 97 workbook, that holds one stream.
void writeCompoundFile(const QString& path, const QString& streamName, QByteArrayView stream);

} // namespace obrix::formats

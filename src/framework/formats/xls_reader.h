#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// The one spreadsheet reader: workbooks of Excel 2 to 2003. Everything here throws a FileError when it fails.
namespace obrix::formats {

/// The first sheet of a workbook, `rows` by `columns` at most, from its top left cell. A cell is a double, a QString,
/// a QDate, a QDateTime, or null when empty. A file that is no such workbook is refused. The checked copy that is read
/// lies in `workFolder` meanwhile.
std::vector<std::vector<QVariant>> readFirstSheet(const QString& path, int rows, int columns,
                                                  const QString& workFolder);

} // namespace obrix::formats

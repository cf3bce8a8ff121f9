#pragma once

#include <QString>

// INI files in code page 1250, or in UTF-8 with or without its mark, with lines ended by CR LF, LF or CR alone; they
// are written again in the code they were read in, with CR LF. Names match regardless of letter case, and a value is
// the rest of its line as it stands: QSettings would take a semicolon for the start of a comment.
namespace obrix::formats {

/// Empty when the file, the section or the key is missing.
QString readIni(const QString& path, const QString& section, const QString& key);
/// Sets one value and leaves the other lines as they are.
void writeIni(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace obrix::formats

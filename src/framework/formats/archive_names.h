#pragma once

#include <QStringList>

namespace obrix::formats {

/// Adds the name of an archive's file to `names`. Throws a FileError that names the archive when the name could lead
/// out of the target folder, or is there already.
void addSafeName(QStringList& names, const QString& name, const QString& archive);

} // namespace obrix::formats

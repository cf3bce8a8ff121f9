#pragma once

#include <QStringList>

namespace obrix::formats {

/// Adds the name of an archive's file to `names`. Throws a FileError that names the archive when the name could lead
/// out of the target folder, or is there already.
void addSafeName(QStringList& names, const QString& name, const QString& archive);

/// Refuses, naming the archive, files that would take more than the archive can honestly hold: more than 200 times
/// its `packedBytes` (and at least 64 MB), and never more than 4 GB. Books compress far less, while a few kilobytes
/// of repeated bytes could fill a disk.
void checkUnpackedSize(qint64 statedBytes, qint64 packedBytes, const QString& archive);

/// Throws a FileError naming the archive when a file grows past the size that the archive states for it.
void checkGrowth(qint64 written, qint64 stated, const QString& archive);

} // namespace obrix::formats

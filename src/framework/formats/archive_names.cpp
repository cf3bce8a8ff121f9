/*
 * Three checks that throw a FileError naming the archive: on names as they are gathered, on the
 * stated size before unpacking, and on the bytes as they are written.
 */
#include "framework/formats/archive_names.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::formats {

void addSafeName(QStringList& names, const QString& name, const QString& archive)
{
    if (!isBareFileName(name) || names.contains(name, Qt::CaseInsensitive))
        throw FileError(archive, "obsahuje nepřípustný název souboru " + name.simplified() + ".");
    names << name;
}

void checkUnpackedSize(qint64 statedBytes, qint64 packedBytes, const QString& archive)
{
    constexpr qint64 mostRatio = 200, floor = qint64(64) << 20, ceiling = qint64(4) << 30;
    // 100 KB packed would allow about 20 MB, which the floor lifts to 64 MB; 1 GB would allow 200
    // GB, which the ceiling cuts to 4 GB.
    if (statedBytes < 0 || statedBytes > std::min(ceiling, std::max(floor, packedBytes * mostRatio)))
        throw FileError(archive, "by po rozbalení zabral příliš mnoho místa.");
}

void checkGrowth(qint64 written, qint64 stated, const QString& archive)
{
    if (written > stated)
        throw FileError(archive, "je poškozený.");
}

} // namespace obrix::formats

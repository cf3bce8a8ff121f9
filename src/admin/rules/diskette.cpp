/*
 * Copies the volumes of a backup set to and from a drive, one per call, and reports the outcome as
 * a Copying value. Checks made before the copy tell a missing diskette or a lack of room apart
 * from a copy that broke off.
 */
#include "admin/rules/diskette.h"

#include "admin/rules/backup_set.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QStorageInfo>

namespace obrix::admin {
namespace {

Copying copyFiles(const QString& from, const QStringList& names, const QString& to)
{
    try {
        // The first file that fails ends the loop; files copied before it stay in `to`.
        for (const QString& name : names)
            formats::copyFile(resolvePath(from, name), resolvePath(to, name));
        return Copying::Done;
    } catch (const FileError&) {
        return Copying::Failed;
    }
}

} // namespace

Copying copyToDiskette(const QString& setFolder, int volume, const QString& drive)
{
    if (!QFileInfo(drive).isDir())
        return Copying::NoDiskette;
    QStringList names{volumeName(volume)};
    const QStorageInfo disk(drive);
    // A drive whose storage info is not valid skips the size check, and the copy is tried all the
    // same.
    if (disk.isValid() && disk.bytesAvailable() < QFileInfo(resolvePath(setFolder, names.front())).size())
        return Copying::NoRoom;
    if (volume == 1)
        names << descriptorFileName;
    return copyFiles(setFolder, names, drive);
}

Copying copyFromDiskette(const QString& drive, int volume, const QString& setFolder)
{
    if (!QFileInfo::exists(resolvePath(drive, volumeName(volume))))
        return Copying::NoDiskette;
    return copyFiles(drive, {volumeName(volume)}, setFolder);
}

} // namespace obrix::admin

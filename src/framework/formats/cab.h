#pragma once

#include <QStringList>
#include <functional>

// Cabinet archives, in one volume or in a set of them. Whatever cannot be read or written throws a FileError.
namespace obrix::formats {

struct PackStep {
    QString volume;
    QString file;
    /// In bytes of the unpacked files.
    qint64 done = 0;
    qint64 total = 0;
};

/// Whatever it throws cancels the work.
using PackProgress = std::function<void(const PackStep&)>;

struct CabOptions {
    /// No volume is larger; a file that has no room continues in the next. 0 gives a single volume.
    qint64 volumeSize = 0;
    QString ending = ".CAB";
    PackProgress progress;
};

/// Packs files under their bare names into the volumes `base` + "_1.CAB", "_2.CAB" and so on, and gives the volumes'
/// paths. Older files of those names are replaced only when the last volume is complete. A file may have up to 2 GB.
QStringList packCab(const QString& base, const QStringList& files, const CabOptions& options = {});

/// Unpacks a whole set, its volumes given in their order, and gives the names of the files. A volume that is missing,
/// damaged or of another set, or that holds a name which could lead out of `folder`, is named in the error, and so is
/// a set that would unpack to more than it can honestly hold (see checkUnpackedSize). Some files may have been written
/// by then, so `folder` should be a temporary one.
QStringList unpackCab(const QStringList& volumes, const QString& folder, const PackProgress& progress = {});

} // namespace obrix::formats

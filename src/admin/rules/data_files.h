#pragma once

#include "framework/data/interrupted_restore.h"
#include "framework/data/station.h"
#include "framework/store/scratch_folder.h"

// What an archive of a data folder holds, and how it gets back there.
namespace obrix::admin {

/// The database, a DBF table with its memo and index files, or a report layout.
bool isDataFile(const QString& name);
using data::staysInFolder;

/// A scratch folder of its own under the station's `temp`.
class ScratchFolder : public store::ScratchFolder {
public:
    explicit ScratchFolder(const Station& station);
};

/// Removes the folders that a killed backup or restore left under `temp`: those that no station holds.
void removeAbandonedScratchFolders(const Station& station);

/// The paths under which those files of `folder` are to be packed: for the database that of a snapshot, which is
/// taken into `scratch`, so that other stations may go on writing.
QStringList filesToPack(Station& station, const QString& folder, const QStringList& names,
                        const ScratchFolder& scratch);

using data::finishInterruptedRestore;
using data::holdForRestore;
using data::refuseRestoreWhileOthersWork;

/// Puts the files unpacked from `archive` back: their tables replace those of `folder` and the other files take the
/// place of the folder's, all or none. What the archive lacks stays, and so do the station registry and the logical
/// locks.
void restoreFiles(Station& station, const ScratchFolder& unpacked, const QStringList& names, const QString& archive,
                  const QString& folder);

} // namespace obrix::admin

#pragma once

#include "framework/data/station.h"
#include "framework/store/scratch_folder.h"

// What an archive of a data folder holds, and how it gets back there.
namespace obrix::admin {

/// The database, a DBF table with its memo and index files, or a report layout.
bool isDataFile(const QString& name);
/// The key, the lock file and the database's journals belong to their folder: no archive takes or brings them.
bool staysInFolder(const QString& name);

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

/// A restore that ended while it put the files in place, killed or cut off, left the folder's old files beside the new
/// ones: they go back when its tables were not stored, and are removed when they were. Waits for a start that finds
/// no other station in the company; the next restore of the folder does it too.
void finishInterruptedRestore(Station& station, const QString& folder);

/// Keeps all other stations out of a company. Throws a Refusal when one has it open. Finishes a restore that was
/// interrupted there.
Lock holdForRestore(Station& station, const QString& folder);

/// Puts the files unpacked from `archive` back: their tables replace those of `folder` and the other files take the
/// place of the folder's, all or none. What the archive lacks stays, and so do the station registry and the logical
/// locks.
void restoreFiles(Station& station, const ScratchFolder& unpacked, const QStringList& names, const QString& archive,
                  const QString& folder);

} // namespace obrix::admin

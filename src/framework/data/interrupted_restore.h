#pragma once

#include "framework/data/station.h"
#include "framework/store/lock.h"

// What a restore that was killed while its files took their places leaves in a data folder, and how whatever opens
// the folder finishes it: the main program at its start and at each change of company, the year transfer before it
// reads or writes a year.
namespace obrix::inline data {

namespace restoreNote {
/// The ending under which a file that a restore replaces waits until the restore's tables are stored.
inline constexpr char asideEnding[] = ".pred_obnovou";
/// Beside the files of a restore that are being put in place, it tells the next opening what to finish or undo.
inline constexpr char fileName[] = "OBNOVA.pred_obnovou";
/// The note's first line: the files are moving, or all are in place but for the tables' transaction.
inline constexpr char placing[] = "placing", placed[] = "placed";
} // namespace restoreNote

/// The key, the lock file and the database's journals belong to their folder: no archive takes or brings them.
bool staysInFolder(const QString& name);

/// Whether the database file is there and cannot be read as one.
bool isDamagedDatabase(const QString& database);

/// Whether the folder holds the note of a restore that has not been finished yet.
bool holdsUnfinishedRestore(const QString& folder);

/// A restore that ended while it put the files in place, killed or cut off, left the folder's old files beside the new
/// ones: they go back when its tables were not stored, and are removed when they were. Waits for an opening that finds
/// no other station in the company; the next restore of the folder does it too.
void finishInterruptedRestore(Station& station, const QString& folder);

/// Keeps all other stations out of a company. Throws a Refusal when one has it open. Finishes a restore that was
/// interrupted there.
Lock holdForRestore(Station& station, const QString& folder);
/// Throws the same Refusal when another station has the company open, and holds nothing: for a restore that has
/// still to ask the user for its files.
void refuseRestoreWhileOthersWork(Station& station, const QString& folder);

} // namespace obrix::inline data

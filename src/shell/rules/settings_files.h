#pragma once

#include "framework/data/station.h"

// The settings files of the start folder. A missing one is skipped; a damaged one throws a FileError and sets nothing.
namespace obrix::shell {

/// `icesty.cfg`: the common, backup and program folders.
void restoreFolders(Station& station);
void saveFolders(Station& station);

/// `tisk.cfg`: the print settings.
void restorePrintSettings(Station& station);
void savePrintSettings(Station& station);

/// `obrix.cfg`, which is written by hand and overrides every default and the two other files.
void restoreOverrides(Station& station);

} // namespace obrix::shell

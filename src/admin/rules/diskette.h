#pragma once

#include "framework/data/station.h"

namespace obrix::admin {

/// The folder that stands for drive 'A' or 'B', such as the mount point of a removable disk: `disketa_a` or
/// `disketa_b` of `obrix.cfg`, else the folder A or B of the start folder. While it is missing, the drive is empty.
QString driveFolder(const Station& station, QChar drive);

enum class Copying { Done, NoDiskette, NoRoom, Failed };

/// Copies one volume of a set, and with the first one the descriptor.
Copying copyToDiskette(const QString& setFolder, int volume, const QString& drive);
/// A diskette without that volume counts as none.
Copying copyFromDiskette(const QString& drive, int volume, const QString& setFolder);

} // namespace obrix::admin

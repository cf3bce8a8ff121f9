#pragma once

#include "framework/data/drives.h"

namespace obrix::admin {

enum class Copying { Done, NoDiskette, NoRoom, Failed };

/// Copies one volume of a set, and with the first one the descriptor.
Copying copyToDiskette(const QString& setFolder, int volume, const QString& drive);
/// A diskette without that volume counts as none.
Copying copyFromDiskette(const QString& drive, int volume, const QString& setFolder);

} // namespace obrix::admin

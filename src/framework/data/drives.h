#pragma once

#include "framework/data/station.h"

namespace obrix::inline data {

/// The folder that stands for drive 'A' or 'B', such as the mount point of a removable disk: `disketa_a` or
/// `disketa_b` of `obrix.cfg`, else the folder A or B of the start folder. While it is missing, the drive is empty.
QString driveFolder(const Station& station, QChar drive);

} // namespace obrix::inline data

#pragma once

#include "framework/data/zq.h"

namespace obrix::inline data {

/// The folder that stands for drive 'A' or 'B', such as the mount point of a removable disk: `disketa_a` or
/// `disketa_b` of `obrix.cfg`, else the folder A or B of the start folder. While it is missing, the drive is empty.
QString driveFolder(const Station& station, QChar drive);

/// Whether a folder holds data of this installation: the start folder, the common folder, the open company's folders
/// and those of its earlier years, or a folder of any company in the list of companies. Paths are compared whole,
/// without regard to letter case.
bool isDataFolder(const Zq& zq, const QString& folder);

} // namespace obrix::inline data

#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

struct BackupTarget {
    /// Absolute. For a diskette, the folder that stands for its drive.
    QString folder;
    bool isDiskette = false;
};

enum class BackupDirection { Save, Restore };

/// Asks where a backup set goes to or comes from, proposing a folder. No value when the user leaves.
std::optional<BackupTarget> fm_zaloha(Books& books, BackupDirection direction, const QString& folder);

} // namespace obrix::admin

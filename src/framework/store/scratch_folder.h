#pragma once

#include "framework/platform/lock_file.h"

#include <QTemporaryDir>
#include <memory>

namespace obrix::inline store {

/// A folder of its own under `parent`, gone with all its files when the object is. While it lives, its lock file
/// beside it tells every process that it is in use, so that one killed in the middle leaves a folder that the next
/// start can tell from a working one.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString& parent);
    ScratchFolder(const ScratchFolder&) = delete;
    ~ScratchFolder();

    QString path() const { return folder_->path(); }
    QString filePath(const QString& name) const { return folder_->filePath(name); }

private:
    std::unique_ptr<platform::LockFile> lock_;
    std::unique_ptr<QTemporaryDir> folder_;
};

/// Where work that reads or writes files outside the books makes its scratch folders: a folder of the program's own
/// in the system's temporary folder.
QString systemScratchParent();

/// Removes the scratch folders under `parent` that no process holds: those left by one that was killed.
void removeAbandonedScratchFolders(const QString& parent);

} // namespace obrix::inline store

#pragma once

#include "framework/platform/lock_file.h"

#include <QTemporaryDir>
#include <memory>

namespace obrix::inline store {

/// A folder of its own, gone with all its files when the object is. While it lives, its lock file beside it tells every
/// process that it is in use, so that one killed in the middle leaves a folder that the next start can tell from a
/// working one.
class ScratchFolder {
public:
    /// In the system's temporary folder, for work on files from outside the books.
    ScratchFolder();
    /// Under `parent`.
    explicit ScratchFolder(const QString& parent);
    ScratchFolder(const ScratchFolder&) = delete;
    ~ScratchFolder();

    QString path() const { return folder_->path(); }
    QString filePath(const QString& name) const { return folder_->filePath(name); }

private:
    ScratchFolder(const QString& parent, const QString& prefix);

    std::unique_ptr<platform::LockFile> lock_;
    std::unique_ptr<QTemporaryDir> folder_;
};

/// Removes the scratch folders that no process holds, those left by one that was killed: in the system's temporary
/// folder, or under `parent`. Those of other users stay.
void removeAbandonedScratchFolders();
void removeAbandonedScratchFolders(const QString& parent);
/// The same in a folder of the user's, such as the target of a backup, where only what a scratch folder leaves is
/// taken: a folder of its form of name beside its lock file.
void removeAbandonedScratchFoldersAmong(const QString& folder);

} // namespace obrix::inline store

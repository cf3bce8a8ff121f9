#include "framework/store/scratch_folder.h"

#include "framework/values/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace obrix::inline store {

namespace {

constexpr const char* scratchPrefix = "obrix-";
/// The system's temporary folder is shared with other programs and users.
constexpr const char* systemScratchPrefix = "obrix-pracovni-";
constexpr platform::LockFile::Range wholeFolder{0};

QString lockPathOf(const QString& folder)
{
    return folder + ".lock";
}

void removeAbandoned(const QString& parent, const QString& prefix, bool sharedParent = false)
{
    const QDir dir(parent);
    QStringList folders;
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::AllEntries | QDir::NoDotAndDotDot))
        folders << dir.filePath(name.endsWith(".lock") ? name.chopped(5) : name);
    folders.removeDuplicates();
    // Beside a user's own files only what a scratch folder leaves goes: a folder of its name with its lock file.
    static const QRegularExpression scratchName(QRegularExpression::anchoredPattern(u"[A-Za-z0-9]{6}"));
    if (sharedParent)
        folders.removeIf([&](const QString& folder) {
            return !scratchName.match(QFileInfo(folder).fileName().mid(prefix.size())).hasMatch() ||
                   !QFileInfo(lockPathOf(folder)).isFile() || !QFileInfo(folder).isDir();
        });
    for (const QString& folder : folders) {
        // A scratch folder is made where it lies: a link of its name leads to what is not its own.
        if (QFileInfo(folder).isSymLink())
            continue;
        try {
            platform::LockFile lock(lockPathOf(folder));
            if (!lock.isOpen() || !lock.tryLock(wholeFolder, platform::LockFile::Mode::Exclusive))
                continue;
            QDir(folder).removeRecursively();
            QFile::remove(lockPathOf(folder));
        } catch (const FileError&) {
            // A folder that takes no lock is left as it is: its process may still work in it.
        }
    }
}

} // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(QDir::tempPath(), systemScratchPrefix) {}

ScratchFolder::ScratchFolder(const QString& parent) : ScratchFolder(parent, scratchPrefix) {}

ScratchFolder::ScratchFolder(const QString& parent, const QString& prefix)
{
    QDir().mkpath(parent);
    // A process that starts may find the folder before it is locked, take it for abandoned and remove it: then the
    // lock is not to be had, or the folder is gone once it is, and another folder is made.
    for (int attempt = 0; attempt < 10; ++attempt) {
        folder_ = std::make_unique<QTemporaryDir>(parent + u'/' + prefix + "XXXXXX");
        if (!folder_->isValid())
            throw FileError(parent, "do složky nelze zapisovat.");
        const QString lockPath = lockPathOf(folder_->path());
        lock_ = std::make_unique<platform::LockFile>(lockPath);
        if (!lock_->tryLock(wholeFolder, platform::LockFile::Mode::Exclusive))
            continue;
        if (QFileInfo(folder_->path()).isDir() && QFileInfo::exists(lockPath))
            return;
        QFile::remove(lockPath);
    }
    throw FileError(parent, "nelze vytvořit pracovní složku.");
}

ScratchFolder::~ScratchFolder()
{
    folder_->remove();
    QFile::remove(lockPathOf(folder_->path()));
}

void removeAbandonedScratchFolders()
{
    removeAbandoned(QDir::tempPath(), systemScratchPrefix);
}

void removeAbandonedScratchFolders(const QString& parent)
{
    removeAbandoned(parent, scratchPrefix);
}

void removeAbandonedScratchFoldersAmong(const QString& folder)
{
    removeAbandoned(folder, scratchPrefix, true);
}

} // namespace obrix::inline store

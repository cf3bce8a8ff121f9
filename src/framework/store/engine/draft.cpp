/*
 * Builds a database under a unique temporary name next to its target, then renames it into place.
 * The constructor creates the empty file before connecting to it; the caller fills it through
 * connection() and ends with one of the two renaming methods. These close the connection, so
 * connection() must not be used afterwards.
 */
#include "framework/store/engine/draft.h"

#include "framework/values/errors.h"
#include "framework/values/unique_names.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>

namespace obrix::inline store::engine {

Draft::Draft(QString target, const Settings& settings) : target_(std::move(target)), path_(target_ + uniqueName())
{
    // SQLite would make the file writable for its owner alone, whatever the folder's other users are allowed.
    errno = 0;
    if (QFile file(path_); !file.open(QIODevice::NewOnly))
        throw FileError(target_, "nelze vytvořit (" + systemReason(errno) + ").");
    try {
        connection_.emplace(path_, Connection::Mode::Own, settings);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the file is removed here.
        QFile::remove(path_);
        throw;
    }
}

Draft::~Draft()
{
    connection_.reset();
    QFile::remove(path_);
}

void Draft::becomeTarget(const QString& failure)
{
    // Closed first, so that SQLite is done with the file before its name changes.
    connection_.reset();
    std::error_code error;
    std::filesystem::rename(path_.toStdString(), target_.toStdString(), error);
    if (error)
        throw FileError(target_, failure + " (" + systemReason(error.value()) + ").");
}

void Draft::replaceTarget()
{
    becomeTarget("nelze zapsat");
}

void Draft::becomeTargetIfMissing()
{
    if (!QFileInfo::exists(target_))
        becomeTarget("nelze vytvořit");
}

} // namespace obrix::inline store::engine

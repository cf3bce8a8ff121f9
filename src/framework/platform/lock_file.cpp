/*
 * Takes byte-range locks through one descriptor, opened by the constructor and used by every later
 * call. No call waits: a rival holder makes tryLock() return false, while other errors there go
 * through fail().
 */
#include "framework/platform/lock_file.h"

#include "framework/values/errors.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace obrix::platform {
namespace {

// The kernel refuses these F_OFD_ commands unless l_pid is 0. A Range of {0} covers byte 0 alone.
struct flock request(LockFile::Range range, short type)
{
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = range.start, .l_len = range.length, .l_pid = 0};
}

} // namespace

LockFile::LockFile(QString path) : path_(std::move(path))
{
    const QByteArray name = QFile::encodeName(path_);
    descriptor_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (isOpen())
        return;
    // Kept now, since the next open overwrites errno; fail() reports it when locking ends in
    // EBADF, as an exclusive lock on a read-only descriptor does.
    openingError_ = errno;
    descriptor_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

LockFile::~LockFile()
{
    if (isOpen())
        ::close(descriptor_);
}

bool LockFile::tryLock(Range range, Mode mode)
{
    auto lock = request(range, mode == Mode::Shared ? F_RDLCK : F_WRLCK);
    if (::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0)
        return true;
    if (errno != EAGAIN && errno != EACCES)
        fail(errno);
    return false;
}

void LockFile::share(Range range) noexcept
{
    auto lock = request(range, F_RDLCK);
    ::fcntl(descriptor_, F_OFD_SETLK, &lock);
}

void LockFile::unlock(Range range) noexcept
{
    auto lock = request(range, F_UNLCK);
    ::fcntl(descriptor_, F_OFD_SETLK, &lock);
}

bool LockFile::isAtItsPath() const
{
    struct stat opened {
    }, atPath{};
    // A file removed and created anew has another inode, as the open descriptor keeps the old one
    // in use.
    return isOpen() && ::fstat(descriptor_, &opened) == 0 &&
           ::stat(QFile::encodeName(path_).constData(), &atPath) == 0 && opened.st_dev == atPath.st_dev &&
           opened.st_ino == atPath.st_ino;
}

bool LockFile::isLockedByOthers(Range range) const
{
    // Asked as a writer, so that shared locks count too; this object's own never do.
    auto lock = request(range, F_WRLCK);
    if (::fcntl(descriptor_, F_OFD_GETLK, &lock) != 0)
        fail(errno);
    return lock.l_type != F_UNLCK;
}

void LockFile::fail(int error) const
{
    throw FileError(path_, "nelze zamykat (" + systemReason(error == EBADF ? openingError_ : error) + ").");
}

} // namespace obrix::platform

#pragma once

#include <QString>

namespace obrix::platform {

/// A file whose byte ranges serve as locks between stations. The locks belong to this object, not to the process:
/// two objects on one file exclude each other, and all locks end when the object or its process does. Nothing waits.
class LockFile {
public:
    struct Range {
        qint64 start;
        qint64 length = 1;
    };
    enum class Mode { Shared, Exclusive };

    /// Creates the file where it may. In a read-only folder it is only read, or stays closed when it is not there.
    explicit LockFile(QString path);
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

    bool isOpen() const { return descriptor_ >= 0; }

    /// Replaces what this object held in the range. False when another holder is in the way; throws FileError when
    /// the file cannot take such a lock at all.
    bool tryLock(Range range, Mode mode);
    /// Turns this object's exclusive lock into a shared one, without a gap.
    void share(Range range) noexcept;
    void unlock(Range range) noexcept;
    bool isLockedByOthers(Range range) const;
    /// Whether the file at the path is still the one opened: false once another process has removed it, and so a
    /// lock file that its last holder removes tells those that waited for it to open it again.
    bool isAtItsPath() const;

private:
    [[noreturn]] void fail(int error) const;

    QString path_;
    int descriptor_ = -1;
    /// Why the file could not be opened for writing.
    int openingError_ = 0;
};

} // namespace obrix::platform

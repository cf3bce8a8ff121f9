#pragma once

#include <QFile>
#include <QSaveFile>

// Everything here throws a FileError when it fails.
namespace obrix::formats {

/// A file that is written under a temporary name and takes its own only in commit(). Until then, and when it is
/// dropped without a commit, an older file of that name stays as it was.
class NewFile {
public:
    explicit NewFile(const QString& path);

    QString path() const { return file_.fileName(); }
    qint64 size() const { return size_; }
    /// For writers that need a device. commit() reports what failed there.
    QIODevice& device() { return file_; }

    void write(QByteArrayView bytes);
    /// Writes all that another file holds, and makes sure that there was room for it.
    void writeCopyOf(const QString& source);
    /// Replaces bytes that were written before, such as a count in a header.
    void patch(qint64 position, QByteArrayView bytes);
    void commit();
    /// Throws the error of a write that failed, for writers that write through device().
    [[noreturn]] void fail();

private:
    QSaveFile file_;
    qint64 size_ = 0;
};

/// Makes or replaces a file, whole or not at all.
void writeBytes(const QString& path, QByteArrayView bytes);
/// A whole file. One longer than `limit` is refused.
QByteArray readBytes(const QString& path, qint64 limit = 256 << 20);
/// Replaces `target` with a copy of `source`, whole or not at all.
void copyFile(const QString& source, const QString& target);

/// Opens a plain file that exists already.
void openExisting(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);
/// Exactly `size` bytes from that position.
QByteArray readAt(QFile& file, qint64 position, qint64 size);

} // namespace obrix::formats

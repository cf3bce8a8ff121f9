/*
 * Writes files whole or not at all, and reads them whole or in exact pieces. NewFile passes bytes
 * to a QSaveFile and counts them in size_, and commit() puts the file in place; writeBytes() and
 * copyFile() wrap that sequence. Steps that may fail clear errno first, because the error messages
 * quote it.
 */
#include "framework/formats/files.h"

#include "framework/values/errors.h"

#include <QFileInfo>
#include <cerrno>

namespace obrix::formats {

NewFile::NewFile(const QString& path) : file_(path)
{
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly))
        fail();
}

void NewFile::write(QByteArrayView bytes)
{
    errno = 0;
    if (!bytes.isEmpty() && file_.write(bytes.data(), bytes.size()) != bytes.size())
        fail();
    size_ += bytes.size();
}

void NewFile::writeCopyOf(const QString& source)
{
    constexpr qint64 chunk = 1 << 20;
    QFile from(source);
    openExisting(from);
    // Copies in pieces of 1 MiB, so a large source is not held in memory whole; one of 2.5 MiB
    // takes three.
    for (qint64 at = 0, size = from.size(); at < size; at += chunk)
        write(readAt(from, at, std::min(chunk, size - at)));
    errno = 0;
    if (!file_.flush())
        fail();
}

void NewFile::patch(qint64 position, QByteArrayView bytes)
{
    errno = 0;
    // The last seek returns to the end, or the next write() would overwrite what follows the
    // patch.
    if (!file_.seek(position) || file_.write(bytes.data(), bytes.size()) != bytes.size() || !file_.seek(size_))
        fail();
}

void NewFile::commit()
{
    // QSaveFile would rename the file although its last buffer found no room.
    errno = 0;
    if (!file_.flush() || !file_.commit())
        fail();
}

void NewFile::fail()
{
    // What failed set errno: each step cleared it.
    throw FileError(path(), "nelze zapsat (" + systemReason(errno) + ").");
}

void writeBytes(const QString& path, QByteArrayView bytes)
{
    NewFile file(path);
    file.write(bytes);
    file.commit();
}

QByteArray readBytes(const QString& path, qint64 limit)
{
    QFile file(path);
    openExisting(file);
    if (file.size() > limit)
        throw FileError(path, "je příliš velký.");
    return readAt(file, 0, file.size());
}

void copyFile(const QString& source, const QString& target)
{
    NewFile to(target);
    to.writeCopyOf(source);
    to.commit();
}

void openExisting(QFile& file, QIODevice::OpenMode mode)
{
    if (!QFileInfo(file.fileName()).isFile())
        throw FileError(file.fileName(), "nebyl nalezen.");
    errno = 0;
    // ExistingOnly keeps a file that vanished since the check from being made anew in a writing
    // mode.
    if (!file.open(mode | QIODevice::ExistingOnly))
        throw FileError(file.fileName(), "nelze otevřít (" + systemReason(errno) + ").");
}

QByteArray readAt(QFile& file, qint64 position, qint64 size)
{
    // The size may come from a damaged file, so a large one is checked before it is allocated.
    if (position < 0 || size < 0 || (size > (1 << 16) && size > file.size() - position))
        throw FileError(file.fileName(), "je neúplný.");
    QByteArray bytes(size, Qt::Uninitialized);
    errno = 0;
    // A short read without a device error means that the file ended early.
    if ((file.pos() != position && !file.seek(position)) || file.read(bytes.data(), size) != size)
        throw FileError(file.fileName(), file.error() ? "nelze číst (" + systemReason(errno) + ")." : "je neúplný.");
    return bytes;
}

} // namespace obrix::formats

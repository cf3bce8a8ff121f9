/*
 * Builds the directory of a cabinet volume and checks finished volumes against the seal in it. The
 * variable parts are put together first, because their sizes give the place of the file list, and
 * the checksum is filled in last. Building and checking must take the same steps: a CRC-32 over
 * the blocks, continued over the directory with its checksum field at zero.
 */
#include "framework/formats/cab_header.h"

#include "framework/formats/bytes.h"
#include "framework/formats/dos_time.h"
#include "framework/formats/files.h"

#include <zlib.h>

namespace obrix::formats {
namespace {

// The seal is its mark, the size of the directory, the place of the first block, and the CRC-32 of the blocks followed
// by the directory.
constexpr QByteArrayView sealMark = "OBRX";
// The fixed header has 36 bytes, and four more give the sizes of the reserved areas.
constexpr int sealAt = 40;
constexpr int sealSize = 16;
constexpr int checksumAt = sealAt + 12;
constexpr int hasReservedArea = 4;

QByteArray fileEntry(const CabPiece& piece, int folder)
{
    constexpr int archived = 0x20;
    constexpr int nameInUtf8 = 0x80;
    // The three highest numbers mark a file continued from the previous volume, into the next, or
    // both; other files give the number of their folder.
    const int place = piece.fromPrevious ? (piece.toNext ? 0xFFFF : 0xFFFD) : piece.toNext ? 0xFFFE : folder;
    const DosStamp stamp = dosStamp(piece.modified);
    const QByteArray name = piece.name.toUtf8();

    Bytes bytes;
    bytes.u32(piece.fileSize).u32(0).u16(place);
    bytes.u16(stamp.date).u16(stamp.time);
    // UTF-8 is longer than the QString as soon as one character is not ASCII: "é.txt" has 5
    // characters but 6 bytes.
    return bytes.u16(archived | (name.size() == piece.name.size() ? 0 : nameInUtf8)).raw(name).u8(0);
}

} // namespace

QByteArray CabHeader::bytes() const
{
    constexpr int mszip = 1;
    Bytes neighbours, folders, files;
    // The format wants two texts for each neighbour, the name of its file and a label of its disk;
    // the file name serves as both.
    for (const QString& name : {previous, next})
        if (!name.isEmpty())
            neighbours.raw(name.toUtf8()).u8(0).raw(name.toUtf8()).u8(0);
    for (int folder = 0; const CabPiece& piece : pieces) {
        folders.u32(piece.firstBlockAt).u16(piece.blocks).u16(mszip);
        files.raw(fileEntry(piece, folder++));
    }
    const qint64 filesAt = sealAt + sealSize + neighbours.size() + folders.size();

    Bytes bytes;
    bytes.raw("MSCF")
        .u32(0)
        .u32(volumeSize)
        .u32(0)
        .u32(filesAt)
        .u32(0)
        .u8(3)
        .u8(1)
        .u16(std::ssize(pieces))
        .u16(std::ssize(pieces));
    // Bits 1 and 2 announce the neighbours' names, so they must agree with what was gathered
    // above.
    bytes.u16(hasReservedArea | (previous.isEmpty() ? 0 : 1) | (next.isEmpty() ? 0 : 2))
        .u16(setId)
        .u16(index)
        .u16(sealSize)
        .u16(0);
    // Needs at least one piece. The checksum stays 0 until the whole directory stands.
    bytes.raw(sealMark).u32(filesAt + files.size()).u32(pieces.front().firstBlockAt).u32(0);
    bytes.raw(neighbours).raw(folders).raw(files);
    return bytes.replace(checksumAt, 4, Bytes().u32(extendedChecksum(dataChecksum, bytes)));
}

quint32 extendedChecksum(quint32 checksum, QByteArrayView bytes)
{
    return static_cast<quint32>(crc32_z(checksum, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool hasBrokenSeal(const QString& volume)
{
    QFile file(volume);
    openExisting(file);
    const QByteArray start = readAt(file, 0, sealAt + sealSize);
    // Either sign will do, for the damage may have hit the other.
    const bool hasRoomForSeal = (start[30] & hasReservedArea) && littleEndianAt<quint32>(start, sealAt - 4) == sealSize;
    if (!hasRoomForSeal && !start.sliced(sealAt).startsWith(sealMark))
        return false;
    const qint64 volumeSize = littleEndianAt<quint32>(start, 8);
    const qint64 directorySize = littleEndianAt<quint32>(start, sealAt + 4);
    // A directory shorter than the part already read, or above 32 MB, counts as damage before its
    // size is used for reading.
    if (directorySize < start.size() || directorySize > (32 << 20))
        return true;

    constexpr qint64 chunk = 1 << 20;
    quint32 checksum = 0;
    for (qint64 at = littleEndianAt<quint32>(start, sealAt + 8); at < volumeSize; at += chunk)
        checksum = extendedChecksum(checksum, readAt(file, at, std::min(chunk, volumeSize - at)));
    // The checksum was computed while its own field was 0, so that state is restored first.
    const QByteArray directory = readAt(file, 0, directorySize).replace(checksumAt, 4, Bytes().u32(0));
    return extendedChecksum(checksum, directory) != littleEndianAt<quint32>(start, checksumAt);
}

} // namespace obrix::formats

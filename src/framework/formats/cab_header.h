#pragma once

#include <QDateTime>
#include <span>

// The directory at the start of a cabinet volume.
namespace obrix::formats {

/// The part of one file that lies in a volume. Each file is a compression folder of its own, which keeps the rules for
/// continued files simple.
struct CabPiece {
    QString name;
    qint64 fileSize = 0;
    QDateTime modified;
    qint64 firstBlockAt = 0;
    int blocks = 0;
    bool fromPrevious = false;
    bool toNext = false;
};

struct CabHeader {
    quint16 setId = 0;
    int index = 0;
    qint64 volumeSize = 0;
    /// The file names of the neighbouring volumes, where there are any.
    QString previous;
    QString next;
    std::vector<CabPiece> pieces;
    /// The CRC-32 of all blocks.
    quint32 dataChecksum = 0;

    /// The format's own checksums are weak and leave the directory out. So its reserved area gets a seal over both.
    QByteArray bytes() const;
};

/// Continues a CRC-32.
quint32 extendedChecksum(quint32 checksum, QByteArrayView bytes);

/// Whether a volume with our seal was changed. A volume of another packer has no seal.
bool hasBrokenSeal(const QString& volume);

} // namespace obrix::formats

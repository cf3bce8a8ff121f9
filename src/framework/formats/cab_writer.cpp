/*
 * Packs files into one or more cabinet volumes. packCab first checks all names and sizes, then
 * reads each file in blocks, which BlockCompressor compresses and SetWriter stores, opening a new
 * volume when one is full. For SetWriter the order is beginFile, addBlock for each block of that
 * file, and commit once at the end. The volumes' files are committed only there, so an error or a
 * cancelled progress leaves before any is.
 */
#include "framework/formats/cab.h"

#include "framework/formats/bytes.h"
#include "framework/formats/cab_header.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <deque>
#define ZLIB_CONST
#include <zlib.h>

namespace obrix::formats {
namespace {

constexpr qint64 blockSize = 32768;
// A piece counts its blocks in 16 bits, which gives 2147450880 bytes, just under 2 GB.
constexpr qint64 largestFile = 65535 * blockSize;
constexpr qint64 largestVolume = 0x7FFF'FFFF;
// Four bytes of checksum and two each for the packed and unpacked size.
constexpr int blockHeaderSize = 8;

quint32 blockChecksum(QByteArrayView bytes, quint32 sum)
{
    for (; bytes.size() >= 4; bytes = bytes.sliced(4))
        sum ^= littleEndianAt<quint32>(bytes, 0);
    quint32 rest = 0;
    // The one to three bytes left over are taken with the first one highest, unlike the words
    // above: 01 02 03 gives 0x010203.
    for (const char byte : bytes)
        rest = rest << 8 | static_cast<quint8>(byte);
    return sum ^ rest;
}

/// MSZIP: each block is the letters "CK" and a deflate stream of its own.
class BlockCompressor {
public:
    BlockCompressor()
    {
        // Negative window bits give a bare deflate stream without the zlib header, as MSZIP wants.
        ensure(deflateInit2(&stream_, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK,
               "the compressor starts");
    }
    // zlib's inner state points back to its z_stream, so a copy would not work.
    BlockCompressor(const BlockCompressor&) = delete;
    ~BlockCompressor() { deflateEnd(&stream_); }

    /// Valid until the next call.
    QByteArrayView compressed(QByteArrayView block)
    {
        // Forgets the previous block, so that none refers back to another.
        deflateReset(&stream_);
        stream_.next_in = reinterpret_cast<const Bytef*>(block.data());
        stream_.avail_in = static_cast<uInt>(block.size());
        stream_.next_out = reinterpret_cast<Bytef*>(buffer_.data() + 2);
        stream_.avail_out = static_cast<uInt>(buffer_.size() - 2);
        // The whole block is given at once and must be finished in this one call.
        ensure(deflate(&stream_, Z_FINISH) == Z_STREAM_END, "a compressed block fits its buffer");
        return QByteArrayView(buffer_).chopped(stream_.avail_out);
    }

private:
    z_stream stream_{};
    // The spare 1024 bytes take the two letters and the slight growth of data that cannot be
    // compressed.
    QByteArray buffer_ = QByteArray("CK").leftJustified(blockSize + 1024, '\0');
};

/// Which files a volume holds is known only when it is full. So each volume begins with room for the directory of all
/// the files still to come, and the directory is written last.
class SetWriter {
public:
    SetWriter(QString base, const CabOptions& options, std::vector<CabPiece> files)
        : base_(std::move(base)), options_(options), files_(std::move(files))
    {
        header_.setId = static_cast<quint16>(QRandomGenerator::global()->generate());
        beginVolume();
    }

    QString volume() const { return volumes_.back().path(); }

    void beginFile(int index)
    {
        // Must be set before nextVolume, which reserves directory room for the files from this one
        // on.
        current_ = index;
        if (room() <= blockHeaderSize)
            nextVolume();
        beginPiece();
    }

    /// Readers follow a file into the next volume only through a block that is split between the two.
    void addBlock(QByteArrayView packed, qint64 unpackedSize, bool lastOfFile)
    {
        // After a block that is not the last, nine bytes must stay free: a header and at least one
        // byte of the next block, so that it can be split.
        if (room() < blockHeaderSize + packed.size() + (lastOfFile ? 0 : blockHeaderSize + 1)) {
            // One byte at least is left for the next volume. With 5010 bytes of room, a middle
            // block of 5000 needs 5017, so 4999 bytes go here and one goes over.
            const qint64 head = std::min(room() - blockHeaderSize, packed.size() - 1);
            // An unpacked size of 0 tells readers that the block goes on in the next volume; the
            // other part states the real size.
            writeBlock(packed.first(head), 0);
            // Must come before nextVolume, which writes this volume's directory and clears the
            // pieces.
            header_.pieces.back().toNext = true;
            nextVolume();
            beginPiece().fromPrevious = true;
            packed = packed.sliced(head);
        }
        writeBlock(packed, unpackedSize);
    }

    QStringList commit()
    {
        endVolume({});
        QStringList paths;
        for (NewFile& each : volumes_) {
            each.commit();
            paths << each.path();
        }
        return paths;
    }

private:
    QString pathOf(int index) const { return resolvePath(base_ + u'_' + QString::number(index + 1) + options_.ending); }
    QString nameOf(int index) const { return QFileInfo(pathOf(index)).fileName(); }
    qint64 room() const
    {
        // The size already includes the room reserved for the directory.
        return (options_.volumeSize > 0 ? options_.volumeSize : largestVolume) - volumes_.back().size();
    }

    void beginVolume()
    {
        // The largest directory this volume can need: all remaining files, and a next volume
        // whether or not there will be one.
        CabHeader fullest = header_;
        fullest.next = nameOf(header_.index + 1);
        fullest.pieces.assign(files_.begin() + current_, files_.end());
        volumes_.emplace_back(pathOf(header_.index)).write(Bytes().zeros(fullest.bytes().size()));
        // An empty volume must take the rest of any split block. 34816 bytes suffice, as a
        // compressed block has at most 33792, with 17 more for its header and the start of the
        // next.
        if (room() < blockSize + 2048)
            throw FileError(volume(), "svazek je na tolik souborů příliš malý.");
    }

    void endVolume(const QString& next)
    {
        header_.next = next;
        header_.volumeSize = volumes_.back().size();
        // The real directory may be shorter than its room. The zeros left behind it do no harm,
        // since each piece states where its blocks start.
        volumes_.back().patch(0, header_.bytes());
    }

    void nextVolume()
    {
        if (options_.volumeSize == 0)
            throw FileError(volume(), "data se nevejdou do jednoho svazku.");
        // The old volume must be closed before the index, pieces and checksum change, as its
        // directory is made from them.
        endVolume(nameOf(header_.index + 1));
        header_.previous = nameOf(header_.index++);
        header_.pieces.clear();
        header_.dataChecksum = 0;
        beginVolume();
    }

    CabPiece& beginPiece()
    {
        CabPiece& piece = header_.pieces.emplace_back(files_[current_]);
        piece.firstBlockAt = volumes_.back().size();
        return piece;
    }

    void writeBlock(QByteArrayView packed, qint64 unpackedSize)
    {
        const QByteArray sizes = Bytes().u16(packed.size()).u16(unpackedSize);
        // The checksum covers the packed bytes first and then the two sizes, although the sizes
        // stand before the bytes.
        const QByteArray block = Bytes().u32(blockChecksum(sizes, blockChecksum(packed, 0))).raw(sizes).raw(packed);
        volumes_.back().write(block);
        // Taken over whole blocks with their headers, in the order of writing, as hasBrokenSeal
        // reads them back.
        header_.dataChecksum = extendedChecksum(header_.dataChecksum, block);
        ++header_.pieces.back().blocks;
    }

    QString base_;
    // Only a reference: the options must outlive the writer.
    const CabOptions& options_;
    std::vector<CabPiece> files_;
    int current_ = 0;
    CabHeader header_;
    std::deque<NewFile> volumes_;
};

CabPiece entryOf(const QFileInfo& file)
{
    if (!file.isFile())
        throw FileError(file.filePath(), "nebyl nalezen.");
    if (file.size() > largestFile || !isBareFileName(file.fileName()))
        throw FileError(file.filePath(), "pro svou velikost nebo název nemůže být v archivu.");
    return {file.fileName(), file.size(), file.lastModified()};
}

} // namespace

QStringList packCab(const QString& base, const QStringList& files, const CabOptions& options)
{
    // Each file has its own folder, and folder numbers from 0xFFFD on are the marks for continued
    // files.
    if (files.isEmpty() || files.size() >= 0xFFFD)
        throw FileError(base, "archiv nemůže mít " + QString::number(files.size()) + " souborů.");
    std::vector<CabPiece> entries;
    // Windows takes two names that differ in letter case only for one file, and the unpacking refuses such an archive.
    QHash<QString, QString> names;
    PackStep step;
    for (const QString& path : files) {
        const CabPiece& entry = entries.emplace_back(entryOf(QFileInfo(path)));
        const QString key = entry.name.toCaseFolded();
        if (const auto other = names.constFind(key); other != names.cend())
            throw FileError(path, "nelze uložit do archivu vedle souboru " + *other + " téhož názvu.");
        names.insert(key, entry.name);
        step.total += entry.fileSize;
    }

    SetWriter set(base, options, entries);
    BlockCompressor compressor;
    for (int index = 0; index < files.size(); ++index) {
        QFile file(files[index]);
        openExisting(file);
        set.beginFile(index);
        step.file = entries[index].name;
        // Goes by the size noted at the start, which the directory states too. 70000 bytes give
        // blocks of 32768, 32768 and 4464, and only the last one is flagged as such.
        for (qint64 at = 0, size = entries[index].fileSize; at < size; at += blockSize) {
            const QByteArray block = readAt(file, at, std::min(blockSize, size - at));
            set.addBlock(compressor.compressed(block), block.size(), at + blockSize >= size);
            // Asked after addBlock, which may have moved on to a new volume.
            step.volume = set.volume();
            step.done += block.size();
            if (options.progress)
                options.progress(step);
        }
    }
    return set.commit();
}

} // namespace obrix::formats

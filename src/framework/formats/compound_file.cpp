/*
 * Lays one stream out as a compound file of 512-byte sectors and writes it from front to back.
 * Sectors first works out how many sectors each part takes, and the header, the directory and the
 * allocation tables are then built from those numbers. The parts must be written in just the order
 * that Sectors assumes, or the links in the tables point at the wrong sectors.
 */
#include "framework/formats/compound_file.h"

#include "framework/formats/bytes.h"
#include "framework/formats/files.h"

namespace obrix::formats {
namespace {

constexpr qint64 sectorSize = 512;
constexpr qint64 linksPerSector = sectorSize / 4;
constexpr qint64 linksInHeader = 109;
/// A shorter stream would have to live in the container's small sectors; filling it up spares us those.
constexpr qint64 shortestStream = 4096;

// Links are sector numbers counted from 0 after the header; the marks are negative so that none
// can be taken for a sector.
enum Link { none = -1, endOfChain = -2, tableSector = -3, masterSector = -4 };

qint64 dividedUp(qint64 count, qint64 unit)
{
    return (count + unit - 1) / unit;
}

/// The sectors in their order: the stream, the directory, the allocation table, and the master table, which lists the
/// sectors of the allocation table that the header has no room for.
struct Sectors {
    qint64 stream = 0;
    qint64 table = 0;
    qint64 master = 0;

    explicit Sectors(qint64 streamSize) : stream(dividedUp(streamSize, sectorSize))
    {
        // The tables list their own sectors too, so adding one may call for another. A stream of
        // 4096 bytes makes 8 + 1 + 1 = 10 sectors, well within the 128 links of one table sector.
        // Up to 13842 stream sectors need 109 table sectors; one more needs a 110th and with it
        // the first master sector.
        while (table * linksPerSector < firstMaster() + master)
            master = dividedUp(std::max<qint64>(++table - linksInHeader, 0), linksPerSector - 1);
    }

    qint64 directory() const { return stream; }
    qint64 firstTable() const { return stream + 1; }
    qint64 firstMaster() const { return firstTable() + table; }
    qint64 tableLink(qint64 index) const { return index < table ? firstTable() + index : qint64(none); }
};

QByteArray header(const Sectors& sectors)
{
    Bytes bytes;
    bytes.raw("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1").zeros(16).u16(0x3E).u16(3).u16(0xFFFE).u16(9).u16(6).zeros(10);
    bytes.u32(sectors.table).u32(sectors.directory()).u32(0).u32(shortestStream).u32(endOfChain).u32(0);
    bytes.u32(sectors.master > 0 ? sectors.firstMaster() : qint64(endOfChain)).u32(sectors.master);
    for (qint64 index = 0; index < linksInHeader; ++index)
        bytes.u32(sectors.tableLink(index));
    return bytes;
}

// The name with its closing zero must fit into 64 bytes, which leaves 31 characters. An entry
// takes 128 bytes, so four of them fill the directory's one sector.
QByteArray directoryEntry(const QString& name, int type, qint64 child, qint64 firstSector, qint64 size)
{
    Bytes bytes;
    for (const QChar character : name)
        bytes.u16(character.unicode());
    bytes.zeros(64 - bytes.size()).u16(name.isEmpty() ? 0 : 2 * (name.size() + 1)).u8(type).u8(type != 0);
    return bytes.u32(none).u32(none).u32(child).zeros(36).u32(firstSector).u64(size);
}

QByteArray allocationTables(const Sectors& sectors)
{
    Bytes bytes;
    const auto repeat = [&](Link link, qint64 count) {
        while (count-- > 0)
            bytes.u32(link);
    };
    // A link stands at the place of its own sector: with 8 stream sectors, places 0 to 6 hold 1 to
    // 7. The two chain ends that follow close the stream and the directory.
    for (qint64 next = 1; next < sectors.stream; ++next)
        bytes.u32(next);
    repeat(endOfChain, 2);
    repeat(tableSector, sectors.table);
    repeat(masterSector, sectors.master);
    repeat(none, sectors.table * linksPerSector - bytes.size() / 4);

    // A master sector holds 127 table links and, in its last place, the number of the next master
    // sector.
    for (qint64 master = 1, index = linksInHeader; master <= sectors.master; ++master) {
        for (int link = 1; link < linksPerSector; ++link)
            bytes.u32(sectors.tableLink(index++));
        bytes.u32(master < sectors.master ? sectors.firstMaster() + master : qint64(endOfChain));
    }
    return bytes;
}

} // namespace

void writeCompoundFile(const QString& path, const QString& streamName, QByteArrayView stream)
{
    const qint64 size = std::max<qint64>(stream.size(), shortestStream);
    const Sectors sectors(size);

    NewFile file(path);
    file.write(header(sectors));
    file.write(stream);
    file.write(Bytes().zeros(sectors.stream * sectorSize - stream.size()));
    file.write(directoryEntry("Root Entry", 5, 1, endOfChain, 0) + directoryEntry(streamName, 2, none, 0, size) +
               directoryEntry({}, 0, none, 0, 0).repeated(2));
    file.write(allocationTables(sectors));
    file.commit();
}

} // namespace obrix::formats

/*
 * Packs files into cabinet and ZIP archives, unpacks them and compares the contents, with
 * cabextract and unzip as outside judges. The tests share a fixture with three temporary folders,
 * for the sources, the archives and the unpacked files. Its list of source files ties them
 * together: packing reads the list, and the comparison goes through it afterwards, so the list has
 * to describe the set that was unpacked last. Layouts that the packer does not write are made from
 * a bare header or by Python scripts. A refusal is judged by the text of its error, and in several
 * tests also by the target folder staying empty.
 */
#include "framework/formats/bytes.h"
#include "framework/formats/cab.h"
#include "framework/formats/cab_header.h"
#include "framework/formats/tests/mutations.h"
#include "framework/formats/zip.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;

// GoogleTest makes a new object for each test, so the folders and the list start empty and nothing
// passes from one test to the next.
struct Archive : Test {
    const test::TempFolder source, set, target;
    // Full paths in the order of packing, which is also the order in which unpackCab is expected
    // to return the names.
    QStringList files;

    void add(const QString& name, const QByteArray& content) { files << source.write(name, content); }

    static QByteArray noise(int size)
    {
        // Seeded with the size, so a failing case comes back the same on the next run. Random
        // bytes hardly shrink, which lets a test foretell how many volumes they fill.
        QRandomGenerator random(size);
        QByteArray bytes(size, '\0');
        std::ranges::generate(bytes, [&] { return static_cast<char>(random.generate()); });
        return bytes;
    }

    QStringList packSample(const QString& base = "ZAL")
    {
        // A test may pack twice; without this the second set would hold each file two times.
        files.clear();
        add("first.dbf", QByteArray("text ").repeated(20'000));
        add("empty.dbf", {});
        // More than two volumes of 50,000 bytes can hold, so this file makes the set three volumes
        // long; the 100,000 bytes of repeated text before it pack to very little.
        add("velký.db", noise(130'000));
        add("last.dbf", "x");
        return packCab(set / base, files, {.volumeSize = 50'000});
    }

    void expectUnpacked()
    {
        for (const QString& file : files) {
            const QString unpacked = target / QFileInfo(file).fileName();
            // Compared inside EXPECT_TRUE, so a failure prints the name of the file and not its
            // 130,000 bytes.
            EXPECT_TRUE(test::readFile(unpacked) == test::readFile(file)) << file.toStdString();
            // A later unpacking in the same test has to write the file again; one left here would
            // pass for the new one.
            QFile::remove(unpacked);
        }
    }

    // Passes for a FileError whose text contains `named`; another type of exception, or none,
    // fails the test.
    void expectRefused(const QStringList& volumes, const char* named)
    {
        EXPECT_THAT([&] { unpackCab(volumes, target.path()); }, ThrowsMessage<FileError>(HasSubstr(named)));
    }
};

TEST_F(Archive, FilesSpanVolumes)
{
    const QStringList volumes = packSample();
    EXPECT_THAT(volumes, ElementsAre(set / "ZAL_1.CAB", set / "ZAL_2.CAB", set / "ZAL_3.CAB"));
    EXPECT_THAT(unpackCab(volumes, target.path()), ElementsAre("first.dbf", "empty.dbf", "velký.db", "last.dbf"));
    expectUnpacked();
    // Gets the first volume alone and finds the others by the names in the headers. What is
    // compared next is its own work, since the check above removed the files of unpackCab.
    test::runProgram("cabextract", {"-d", target.path(), volumes.front()});
    expectUnpacked();
}

TEST_F(Archive, AVolumeMayEndAnywhereAroundABlockOrAFile)
{
    add("a", noise(2 * 32768));
    add("b", noise(32768 + 10));
    for (const int blocks : {2, 3}) {
        // "a" is exactly two blocks, 65,536 bytes, and "b" one block and ten bytes. Limits from
        // 65,686 to 65,765 put the cut near the end of "a", those from 98,454 to 98,533 near the
        // end of the full block of "b", moving on by one byte each time.
        for (int size = blocks * 32768 + 150; size < blocks * 32768 + 230; ++size) {
            const QStringList volumes = packCab(set / "ZAL", files, {.volumeSize = size});
            // The limit holds for the whole volume, its header included.
            EXPECT_LE(QFileInfo(volumes.front()).size(), size);
            unpackCab(volumes, target.path());
            expectUnpacked();
        }
    }
}

TEST_F(Archive, ACancelledPackingKeepsTheOldVolumes)
{
    const QStringList volumes = packSample();
    const auto cancel = [](const PackStep& step) {
        // Lets the steps of the first two volumes pass, so that the packing is well under way when
        // it is stopped.
        if (step.volume.endsWith("ZAL_3.CAB"))
            throw Refusal("cancelled");
    };
    EXPECT_THROW(packCab(set / "ZAL", files, {.volumeSize = 50'000, .progress = cancel}), Refusal);
    // The count shows that no further volume or working file lies beside the old three; the
    // unpacking below shows that they still belong together.
    EXPECT_EQ(QDir(set.path()).entryList(QDir::Files).size(), 3);
    EXPECT_THROW(unpackCab(volumes, target.path(), cancel), Refusal);
    unpackCab(volumes, target.path());
    expectUnpacked();
}

TEST_F(Archive, TheBadVolumeIsNamed)
{
    // Packed from the same files as the set below, so its second volume cannot be told from the
    // right one by the files it holds.
    const QStringList other = packSample("OTHER");
    const QStringList volumes = packSample();
    expectRefused({volumes[0], set / "LOST.CAB", volumes[2]}, "LOST.CAB");
    expectRefused({volumes[0], other[1], volumes[2]}, "OTHER_2.CAB");
    // With the middle volume left out, ZAL_3.CAB is named because it does not follow the first;
    // with the last left out, the same name stands for the volume that is still awaited.
    expectRefused({volumes[0], volumes[2]}, "ZAL_3.CAB");
    expectRefused({volumes[0], volumes[1]}, "ZAL_3.CAB");
    expectRefused({volumes[1], volumes[2]}, "ZAL_2.CAB");

    QByteArray damaged = test::readFile(volumes[1]);
    // These two cancel out in the checksum of their block.
    damaged[20'000] ^= 1;
    // The checksum is an XOR of four-byte words, and bytes four apart have the same place in
    // neighbouring words. Flipping the lowest bit in both leaves the sum as it was, so something
    // else has to notice the damage.
    damaged[20'004] ^= 1;
    writeBytes(volumes[1], damaged);
    expectRefused(volumes, "ZAL_2.CAB");
}

TEST_F(Archive, ADamagedSetIsRefusedOrUnharmed)
{
    const QStringList volumes = packSample();
    // The action ends with expectUnpacked, so damage that is let through must have left the files
    // as they were.
    for (const QString& volume : volumes)
        EXPECT_GT(test::refusedMutations(volume, 150, [&] { unpackCab(volumes, target.path()), expectUnpacked(); }),
                  100);
}

TEST_F(Archive, VolumesOfAnotherPackerHaveNoSeal)
{
    const QStringList volumes = packSample();
    for (const QString& volume : volumes) {
        // Takes the seal out of the directory and leaves the blocks where they are.
        QByteArray bytes = test::readFile(volume);
        // Read before the cut, because this number itself stands in the seal, which takes up bytes
        // 40 to 55.
        const qsizetype directoryEnd = littleEndianAt<quint32>(bytes, 44);
        // The 16 bytes taken out come back as zeros behind the directory, so the offsets of the
        // blocks stay true. The insertion goes first, while `directoryEnd` still fits the bytes.
        // The two bytes at 36 are the size of the reserved area that held the seal.
        bytes.insert(directoryEnd, 16, '\0').remove(40, 16).replace(36, 2, Bytes().u16(0));
        // The entries of the files moved 16 bytes towards the start, and the offset to them has to
        // follow: 100 would become 84.
        writeBytes(volume, bytes.replace(16, 4, Bytes().u32(littleEndianAt<quint32>(bytes, 16) - 16)));
    }
    unpackCab(volumes, target.path());
    expectUnpacked();
    // Without the seal some damage goes unnoticed, so the contents are not compared here and fewer
    // refusals are asked for.
    for (const QString& volume : volumes)
        EXPECT_GT(test::refusedMutations(volume, 150, [&] { unpackCab(volumes, target.path()); }), 75);
}

TEST_F(Archive, HostileNamesAreRefused)
{
    // Parent folders with either slash, an absolute path, a drive and a control character. The
    // last name differs from the "other.db" listed before it in case alone, and the two would be
    // one file where case is ignored.
    for (const char* name : {"../x.dbf", "..\\x.dbf", "/tmp/x.dbf", "c:x.dbf", "a\nb.dbf", "OTHER.DB"}) {
        const QString volume = set.write("ZAL_1.CAB", CabHeader{.pieces = {{"other.db"}, {name}}}.bytes());
        expectRefused({volume}, "nepřípustný název");
    }
    // "other.db" is an acceptable name and comes first, so a refusal made only on reaching the
    // second name could have left it here.
    EXPECT_TRUE(QDir(target.path()).isEmpty());

    test::runPython("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('../x.dbf', 'x')",
                    {set / "a.zip"});
    EXPECT_THAT([&] { unpackZip(set / "a.zip", target.path()); },
                ThrowsMessage<FileError>(HasSubstr("nepřípustný název")));
}

TEST_F(Archive, ZipIsReadBackAndByOthers)
{
    // Called for the files it puts into the list; the cabinet volumes are not used.
    packSample();
    ZipWriter zip(set / "a.zip");
    for (const QString& file : files)
        zip.add(file);
    // Until the commit nothing stands under the archive's name, even with all files added.
    EXPECT_FALSE(QFile::exists(set / "a.zip"));
    zip.commit();

    test::runProgram("unzip", {"-t", set / "a.zip"});
    EXPECT_EQ(unpackZip(set / "a.zip", target.path()).size(), 4);
    expectUnpacked();
    EXPECT_GT(test::refusedMutations(set / "a.zip", 200, [&] { unpackZip(set / "a.zip", target.path()); }), 100);
}

// A member's stamp counts its years from 1980 in seven bits: a time beyond them is the last one they hold, or the
// first, and no year wraps round.
TEST_F(Archive, TimesBeyondThoseOfTheArchiveAreItsFirstOrLast)
{
    // Seconds are stored in steps of two, which makes 23:59:58 the last time of a day. The middle
    // case lies in the last year but within the range, and has to come through unchanged.
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2110, 6, 1), QTime(12, 0)), "2107-12-31 23:59:58"},
        {QDateTime(QDate(2107, 12, 31), QTime(8, 30, 4)), "2107-12-31 08:30:04"},
        {QDateTime(QDate(1975, 3, 15), QTime(9, 0)), "1980-01-01 00:00:00"},
    };
    for (const auto& [modified, stamped] : cases) {
        files.clear();
        add("a.dbf", "x");
        QFile file(files.front());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QString cab = packCab(set / "T", files).front();
        EXPECT_THAT(
            test::runProgram("cabextract", {"-l", cab}).toStdString(),
            HasSubstr(
                QDateTime::fromString(stamped, "yyyy-MM-dd HH:mm:ss").toString("dd.MM.yyyy HH:mm:ss").toStdString()))
            << stamped;
        ZipWriter zip(set / "t.zip");
        zip.add(files.front());
        zip.commit();
        // This listing shows no seconds, so the expected text is cut to 16 characters: "2107-12-31
        // 23:59".
        EXPECT_THAT(test::runProgram("unzip", {"-l", set / "t.zip"}).toStdString(),
                    HasSubstr(QString(stamped).left(16).toStdString()))
            << stamped;
        QFile::remove(cab);
        QFile::remove(set / "t.zip");
    }
}

TEST_F(Archive, AFileLargerThanTheArchiveCanHonestlyHoldIsRefusedUnwritten)
{
    // 100 MB of zeros pack to a tenth of a megabyte; the data of books do not.
    test::runPython("import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                    "    z.writestr('small.dbf', 'x')\n"
                    "    with z.open('obrix.db', 'w', force_zip64=True) as f:\n"
                    "        for _ in range(100): f.write(bytes(1 << 20))\n",
                    {set / "bomb.zip"});
    EXPECT_THAT([&] { unpackZip(set / "bomb.zip", target.path()); },
                ThrowsMessage<FileError>(HasSubstr("bomb.zip: by po rozbalení zabral příliš mnoho místa.")));
    // What is not wanted is not counted either.
    EXPECT_THAT(unpackZip(set / "bomb.zip", target.path(), [](const QString& name) { return name.endsWith(".dbf"); }),
                ElementsAre("small.dbf"));
    // Removed so that the last check of the test can ask for an empty folder after both refusals.
    QFile::remove(target / "small.dbf");

    // The header promises 1 << 30 bytes, a gigabyte, in a volume made of the header alone, so the
    // promise itself has to be refused.
    const QString volume = set.write("ZAL_1.CAB", CabHeader{.pieces = {{"obrix.db", 1 << 30}}}.bytes());
    expectRefused({volume}, "ZAL_1.CAB: by po rozbalení zabral příliš mnoho místa.");
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

/// A volume of another packer, whose files share one folder: `blocks` blocks of 32 kB, the first all "A", the next
/// all "B" and so on, and files given as "name:offset:length" in the folder's bytes.
QString sharedFolderVolume(const QString& path, int blocks, const QStringList& files)
{
    // The entries start at 44, after 36 bytes of header and 8 for the one folder, and the blocks
    // follow them. Each block is deflated on its own, and its checksum is left at 0. An entry has
    // the length before the offset, the other way round than in `files`.
    test::runPython(
        "import sys, zlib, struct\n"
        "path, blocks, files = sys.argv[1], int(sys.argv[2]), [f.split(':') for f in sys.argv[3:]]\n"
        "def packed(i):\n"
        "    c = zlib.compressobj(6, zlib.DEFLATED, -15)\n"
        "    return b'CK' + c.compress(bytes([65 + i % 26]) * 32768) + c.flush()\n"
        "entries = b''.join(struct.pack('<IIHHHH', int(l), int(o), 0, 0x5a21, 0, 0x20) + n.encode() + b'\\0'\n"
        "                   for n, o, l in files)\n"
        "data = b''.join(struct.pack('<IHH', 0, len(packed(i)), 32768) + packed(i) for i in range(blocks))\n"
        "at = 44 + len(entries)\n"
        "head = struct.pack('<4sIIIIIBBHHHHH', b'MSCF', 0, at + len(data), 0, 44, 0, 3, 1, 1, len(files), 0, 7, 0)\n"
        "open(path, 'wb').write(head + struct.pack('<IHH', at, blocks, 1) + entries + data)\n",
        QStringList{path, QString::number(blocks)} + files);
    return path;
}

TEST_F(Archive, FilesSharingAFolderAreUnpackedOnceEachAndNeverBeyondWhatTheArchiveHolds)
{
    // Listed in another order than they lie in the folder.
    const QString volume = sharedFolderVolume(set / "ZAL_1.CAB", 3, {"b.dbf:32767:3", "a.dbf:0:2", "c.dbf:65538:1"});
    // The names come back as listed, not as they lie. "b.dbf" crosses a border: byte 32767 is the
    // last "A", and the two after it are the first "B"s. Byte 65538 is the third of the block of
    // "C".
    EXPECT_THAT(unpackCab({volume}, target.path()), ElementsAre("b.dbf", "a.dbf", "c.dbf"));
    EXPECT_EQ(test::readFile(target / "a.dbf"), "AA");
    EXPECT_EQ(test::readFile(target / "b.dbf"), "ABB");
    EXPECT_EQ(test::readFile(target / "c.dbf"), "C");

    // Each file that overlaps another would have the folder unpacked once more, up to where it lies; a file of a
    // byte may lie beyond 60 MB of the folder, which packs to about a hundred kB.
    const struct {
        int blocks;
        QStringList files;
        const char* refusal;
    } hostile[] = {
        {3, {"a.dbf:0:40000", "b.dbf:32768:10"}, "je poškozený"},
        {3, {"a.dbf:70000:5", "b.dbf:70000:5"}, "je poškozený"},
        {2100, {"a.dbf:68812799:1"}, "příliš mnoho místa"},
    };
    // Three blocks hold 98,304 bytes, so the first two cases stay within the folder and are
    // refused for their overlap. In the last, 2100 * 32768 is 68,812,800, which makes the offset
    // that of the very last byte: it exists, but costs too much to reach.
    for (const auto& [blocks, names, refusal] : hostile)
        expectRefused({sharedFolderVolume(set / "HOSTILE.CAB", blocks, names)}, refusal);
}

/// Two volumes of another packer whose first folder goes on from the first volume into the second, holding "x.dbf"
/// (100 bytes of "A") and "a.dbf" (40000 bytes from there on, split between the volumes); the second volume has a
/// folder of its own with "c.dbf" (5 bytes of "D"), and lists `more` as files of the folder that goes on.
QStringList spanningFolderSet(const QString& folder, const QStringList& more)
{
    // The block of "B" is cut after 40 packed bytes: the first part has the unpacked size 0, as
    // the sign that it goes on, and the second part has the full 32768. "a.dbf" is listed in both
    // volumes with the same offset and length; 0xFFFE marks it as going on into the next volume,
    // 0xFFFD as coming from the previous one.
    test::runPython(
        "import sys, zlib, struct\n"
        "folder, more = sys.argv[1], [f.split(':') for f in sys.argv[2:]]\n"
        "def packed(c):\n"
        "    z = zlib.compressobj(6, zlib.DEFLATED, -15)\n"
        "    return b'CK' + z.compress(c * 32768) + z.flush()\n"
        "def block(p, size): return struct.pack('<IHH', 0, len(p), size) + p\n"
        "split = packed(b'B')\n"
        "def volume(name, flags, index, names, folders, files):\n"
        "    entries = b''.join(struct.pack('<IIHHHH', l, o, f, 0x5a21, 0, 0x20) + n.encode() + b'\\0'\n"
        "                      for n, o, l, f in files)\n"
        "    names = b''.join(n.encode() + b'\\0' for n in names)\n"
        "    at = 36 + len(names) + 8 * len(folders) + len(entries)\n"
        "    heads, data = b'', b''\n"
        "    for blocks in folders:\n"
        "        heads += struct.pack('<IHH', at + len(data), len(blocks), 1)\n"
        "        data += b''.join(blocks)\n"
        "    head = struct.pack('<4sIIIIIBBHHHHH', b'MSCF', 0, at + len(data), 0, 36 + len(names) + 8 * len(folders),\n"
        "                       0, 3, 1, len(folders), len(files), flags, 7, index)\n"
        "    open(folder + '/' + name, 'wb').write(head + names + heads + entries + data)\n"
        "volume('ZAL_1.CAB', 2, 0, ['ZAL_2.CAB', ''], [[block(packed(b'A'), 32768), block(split[:40], 0)]],\n"
        "       [('x.dbf', 0, 100, 0), ('a.dbf', 100, 40000, 0xFFFE)])\n"
        "volume('ZAL_2.CAB', 1, 1, ['ZAL_1.CAB', ''],\n"
        "       [[block(split[40:], 32768), block(packed(b'C'), 32768)], [block(packed(b'D'), 32768)]],\n"
        "       [('a.dbf', 100, 40000, 0xFFFD)] + [(n, int(o), int(l), 0) for n, o, l in more] + [('c.dbf', 0, 5, "
        "1)])\n",
        QStringList{folder} + more);
    return {folder + "/ZAL_1.CAB", folder + "/ZAL_2.CAB"};
}

TEST_F(Archive, AFolderGoingOnIntoTheNextVolumeIsUnpackedWholeOrRefused)
{
    EXPECT_THAT(unpackCab(spanningFolderSet(set.path(), {}), target.path()), ElementsAre("x.dbf", "a.dbf", "c.dbf"));
    EXPECT_EQ(test::readFile(target / "x.dbf"), QByteArray(100, 'A'));
    // The first block has 32768 - 100 = 32668 bytes left after "x.dbf", and the remaining 7332 of
    // the 40000 come from the block that was split.
    EXPECT_EQ(test::readFile(target / "a.dbf"), QByteArray(32668, 'A') + QByteArray(7332, 'B'));
    EXPECT_EQ(test::readFile(target / "c.dbf"), "DDDDD");

    // A file that begins in the part of the folder in the second volume, and is listed there alone, would be left out.
    QDir(target.path()).removeRecursively();
    // The line above takes away the folder itself, not just what is in it.
    QDir().mkpath(target.path());
    // 40100 is the first byte after "a.dbf", and the file ends at 60100 of 98,304 bytes. It
    // overlaps nothing and lies within the folder, so its place in the list is the one ground for
    // refusing it.
    expectRefused(spanningFolderSet(set.path(), {"b.dbf:40100:20000"}), "ZAL_2.CAB");
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

} // namespace
} // namespace obrix::formats

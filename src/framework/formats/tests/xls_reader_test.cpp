#include "framework/formats/bytes.h"
#include "framework/formats/files.h"
#include "framework/formats/xls.h"
#include "framework/formats/xls_reader.h"
#include "framework/values/errors.h"
#include "support/core/files.h"

#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;

constexpr qsizetype streamStart = 512;

/// Where the body of the `nth` record of `type` starts in a workbook that Workbook saved, its stream in sector 0.
qsizetype bodyOf(const QByteArray& file, int type, int nth = 0)
{
    for (qsizetype at = streamStart; at + 4 <= file.size();) {
        const int found = littleEndianAt<quint16>(file, at), length = littleEndianAt<quint16>(file, at + 2);
        if (found == type && nth-- == 0)
            return at + 4;
        at += 4 + length;
    }
    ADD_FAILURE() << "no record " << type;
    return 0;
}

/// The records of that workbook, up to the end of its last sheet.
QByteArray streamOf(const QByteArray& file)
{
    qsizetype at = streamStart, end = at;
    for (int open = 0; at + 4 <= file.size();) {
        const int type = littleEndianAt<quint16>(file, at);
        at += 4 + littleEndianAt<quint16>(file, at + 2);
        open += type == 0x0809 ? 1 : type == 0x000A ? -1 : 0;
        if (type == 0x000A && open == 0)
            end = at;
        if (type == 0 && open == 0)
            break;
    }
    return file.sliced(streamStart, end - streamStart);
}

Bytes record(int type, const QByteArray& body)
{
    Bytes bytes;
    bytes.u16(type).u16(body.size()).raw(body);
    return bytes;
}

/// A container whose stream is shorter than a regular stream may be, and so lives in its small sectors: header,
/// allocation table, directory, small sectors' table, and the small sectors.
QByteArray smallContainer(const QByteArray& stream, const QString& name = "Workbook")
{
    const qsizetype small = (stream.size() + 63) / 64, sectors = (small * 64 + 511) / 512;
    const auto entry = [](const QString& name, int type, qint64 first, qint64 size) {
        Bytes bytes;
        for (const QChar character : name)
            bytes.u16(character.unicode());
        bytes.zeros(64 - bytes.size()).u16(2 * (name.size() + 1)).u8(type).u8(1);
        return bytes.u32(-1).u32(-1).u32(type == 5 ? 1 : -1).zeros(36).u32(first).u64(size);
    };
    Bytes file;
    file.raw("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1").zeros(16).u16(0x3E).u16(3).u16(0xFFFE).u16(9).u16(6).zeros(10);
    file.u32(1).u32(1).u32(0).u32(4096).u32(2).u32(1).u32(-2).u32(0).u32(0);
    for (int index = 1; index < 109; ++index)
        file.u32(-1);
    Bytes table;
    table.u32(-3).u32(-2).u32(-2);
    for (qsizetype sector = 1; sector < sectors; ++sector)
        table.u32(3 + sector);
    table.u32(-2);
    file.raw(table.zeros(512 - table.size()));
    file.raw(entry("Root Entry", 5, 3, small * 64) + entry(name, 2, 0, stream.size()));
    file.zeros(256);
    Bytes links;
    for (qsizetype sector = 1; sector < small; ++sector)
        links.u32(sector);
    links.u32(-2);
    file.raw(links.zeros(512 - links.size()));
    return file.raw(stream).zeros(sectors * 512 - stream.size());
}

struct XlsReader : Test {
    const test::TempFolder folder;

    /// A sheet of a number under a dated text, with a cell style that brings its own number format.
    QByteArray saved(const QString& text = "Účet")
    {
        Workbook book;
        book.set(1, 1, Value(text));
        book.set(1, 2, Value(QDate(2012, 3, 15)));
        book.set(2, 2, Value(123.45_d), {.format = "#,##0.00"});
        book.save(folder / "a.xls");
        return test::readFile(folder / "a.xls");
    }

    std::vector<std::vector<QVariant>> read(const QByteArray& bytes)
    {
        return readFirstSheet(folder.write("b.xls", bytes), 5, 3, folder.path());
    }

    /// The reason of the refusal, or "read" when the file was read.
    std::string refusal(const QByteArray& bytes)
    {
        try {
            read(bytes);
            return "read";
        } catch (const FileError& error) {
            return QString(error.what()).section(": ", 1).toStdString();
        }
    }
};

TEST_F(XlsReader, ReadsWhatTheWriterSavesInEitherKindOfContainer)
{
    const QByteArray file = saved();
    const std::vector<std::vector<QVariant>> expected{{"Účet", QDate(2012, 3, 15), {}}, {{}, 123.45, {}}};
    EXPECT_EQ(read(file), expected);
    EXPECT_EQ(read(smallContainer(streamOf(file))), expected);
}

// The copy that is read lies in the work folder alone, where a killed station's next start finds it.
TEST_F(XlsReader, ReadsItsCopyInTheWorkFolderAndLeavesNothingThere)
{
    const QString workbook = folder.write("b.xls", saved()), work = folder / "work";
    QDir().mkpath(work);
    EXPECT_EQ(readFirstSheet(workbook, 1, 1, work).at(0).at(0), "Účet");
    EXPECT_TRUE(QDir(work).isEmpty());
    EXPECT_THROW(readFirstSheet(workbook, 1, 1, folder / "missing"), FileError);
}

TEST_F(XlsReader, ReadsATextThatGoesOnInTheNextRecordButNoFurther)
{
    // The first text fills the shared texts' record and goes on in the next, as does the second in the one after.
    const auto book = [&](int length) {
        Workbook book;
        book.set(1, 1, Value(QString("ř").repeated(length)));
        book.set(2, 1, Value(QString("a").repeated(length)));
        book.save(folder / "a.xls");
        return test::readFile(folder / "a.xls");
    };
    const std::vector<std::vector<QVariant>> sheet = read(book(6000));
    EXPECT_EQ(sheet[0][0], QString("ř").repeated(6000));
    EXPECT_EQ(sheet[1][0], QString("a").repeated(6000));
    EXPECT_EQ(refusal(book(8000)), "je poškozený.");
    EXPECT_EQ(refusal(book(8300)), "je poškozený.");
}

TEST_F(XlsReader, ReadsAWorkbookOfExcel95)
{
    const auto begin = [](int kind) { return record(0x0809, Bytes().u16(0x0500).u16(kind).u16(0x0DBB).u16(0x07CC)); };
    QByteArray globals = begin(0x0005) + record(0x0042, Bytes().u16(1250));
    for (int index = 0; index < 16; ++index)
        globals += record(0x00E0, Bytes().u16(0).u16(0).u16(index < 15 ? 0xFFF5 : 1).zeros(10));
    const qsizetype entry = globals.size() + 4;
    globals += record(0x0085, Bytes().u32(0).u16(0).u8(5).raw("List1")) + record(0x000A, {});
    globals.replace(entry, 4, Bytes().u32(globals.size()));
    const QByteArray stream = globals + begin(0x0010) + record(0x0200, Bytes().u16(0).u16(2).u16(0).u16(2).u16(0)) +
                              record(0x0204, Bytes().u16(0).u16(0).u16(15).u16(3).raw("abc")) +
                              record(0x0203, Bytes().u16(1).u16(1).u16(15).u64(std::bit_cast<qint64>(2.5))) +
                              record(0x000A, {});
    EXPECT_EQ(read(smallContainer(stream, "Book")),
              (std::vector<std::vector<QVariant>>{{"abc", {}, {}}, {{}, 2.5, {}}}));

    QByteArray overlong = stream;
    overlong[overlong.indexOf("abc") - 2] = 4;
    EXPECT_EQ(refusal(smallContainer(overlong, "Book")), "je poškozený.");
}

/// Each case damages one thing that the library would take on trust.
TEST_F(XlsReader, RefusesAWorkbookThatClaimsMoreThanItHolds)
{
    struct Case {
        const char* what;
        int type, nth, offset;
        Bytes bytes;
    };
    const Case cases[] = {
        // A file of this kind once had the library read 130 kB past its buffer.
        {"a number format's length beyond its record", 0x041E, 0, 3, Bytes().u8(0xFF)},
        {"a number format's reserved flags", 0x041E, 0, 4, Bytes().u8(0xFF)},
        {"a sheet's name longer than its record", 0x0085, 0, 6, Bytes().u8(200)},
        {"a sheet that starts where no sheet does", 0x0085, 0, 0, Bytes().u32(3)},
        {"more shared texts than the record holds", 0x00FC, 0, 4, Bytes().u32(7)},
        {"a shared text's formatting runs beyond the records", 0x00FC, 0, 10, Bytes().u8(0x08)},
        {"a text cell of a shared text that does not exist", 0x00FD, 0, 6, Bytes().u32(2)},
        {"a cell below the sheet's extent", 0x0203, 0, 0, Bytes().u16(9)},
        {"a cell right of the sheet's extent", 0x00FD, 0, 2, Bytes().u16(255)},
        {"a cell of a cell format that does not exist", 0x0203, 0, 4, Bytes().u16(900)},
        {"an extent beyond the rows of a sheet", 0x0200, 0, 4, Bytes().u32(70000)},
        {"a record longer than the stream", 0x000A, 1, -2, Bytes().u16(4000)},
        {"a sheet without its end", 0x000A, 1, -4, Bytes().u16(0x0042)},
        {"a stream longer than its sectors", -1, 0, 512 + 4096 + 128 + 120, Bytes().u32(9000)},
        {"a stream whose sectors go round in a loop", -1, 0, 0, {}},
        {"an allocation table in a sector outside the file", -1, 0, 76, Bytes().u32(99)},
        {"a directory in a sector outside the file", -1, 0, 48, Bytes().u32(99)},
        {"a sector size of its own", -1, 0, 30, Bytes().u16(10)},
    };
    const QByteArray sound = saved();
    for (const Case& each : cases) {
        QByteArray file = sound;
        if (each.type >= 0)
            file.replace(bodyOf(file, each.type, each.nth) + each.offset, each.bytes.size(), each.bytes);
        else if (each.bytes.isEmpty())
            file.replace(file.size() - 512 + 4 * 7, 4, Bytes().u32(0));
        else
            file.replace(each.offset, each.bytes.size(), each.bytes);
        EXPECT_EQ(refusal(file), "je poškozený.") << each.what;
    }
}

TEST_F(XlsReader, RefusesSheetsThatTogetherClaimMoreCellsThanOneFullSheet)
{
    // A few kilobytes that claim two full sheets would have the library take half a gigabyte.
    Workbook book;
    book.set(65536, 256, Value(QString("x")));
    book.addSheet("Druhý");
    book.set(2, 1, Value(QString("x")));
    book.save(folder / "a.xls");
    EXPECT_EQ(refusal(test::readFile(folder / "a.xls")), "je poškozený.");
}

TEST_F(XlsReader, RefusesWhatIsNoWorkbook)
{
    // A sheet of Excel 2 to 4 stands in a file of its own, outside any container; the library misreads such files.
    const QByteArray excel2 =
        record(0x0009, Bytes().u16(2).u16(0x10)) + record(0x0000, Bytes().u16(0).u16(2).u16(0).u16(2)) +
        record(0x0003, Bytes().u16(1).u16(1).zeros(3).u64(std::bit_cast<qint64>(2.5))) + record(0x000A, {});
    QByteArray noBook = saved();
    noBook.replace(512 + 4096 + 128, 16, QByteArray(reinterpret_cast<const char*>(u"Notebook"), 16));
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("074 not a workbook"), QByteArray("\xD0\xCF\x11\xE0 short"), excel2, noBook})
        EXPECT_EQ(refusal(bytes), "není sešit Excelu verze 2 až 2003.") << bytes.left(20).toStdString();
}

} // namespace
} // namespace obrix::formats

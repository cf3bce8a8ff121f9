/*
 * Writes tables with their memo files, reads and changes them, and has dbfread confirm what was
 * written. The fixture's sample has a full record, a deleted one and a blank one, and goes through
 * the writer; tables in the manner of other programs are put together byte by byte, with field
 * types and memo formats that the sample does not have. The tests of failure look at the folder
 * afterwards, because a table and its memos are two files that have to change together or not at
 * all.
 */
#include "framework/formats/dbf.h"

#include "framework/formats/bytes.h"
#include "framework/formats/tests/mutations.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;
using Values = std::vector<Value>;

struct Dbf : Test {
    const test::TempFolder folder;
    const QString path = folder / "FAKTURY.DBF";
    const QDate day{2012, 3, 15};
    // One field of each type that the writer is tested with. CASTKA has ten places with two
    // decimals, so 9999999.99 is the largest number it holds; the 10'000'000 of the tests below
    // would need eleven.
    const Fields fields{{"NAZEV", FieldType::Text, 12},     {"CASTKA", FieldType::Number, 10, 2},
                        {"DATUM", FieldType::Date, 8},      {"CAS", FieldType::DateTime, 8},
                        {"ZRUSENO", FieldType::Logical, 1}, {"POZN", FieldType::Memo, 4}};
    const Values full{
        "Žluťoučký", -1234.50_d, day, QDateTime(day, {10, 4, 5}), true, QString("Příliš\r\n").repeated(10)};
    // What empty fields are read back as: the number is 0 and the logical value false, not a
    // missing value.
    const Values blank{"", 0, QDate(), QDateTime(), false, ""};

    // Records are numbered from 1 and a deleted one keeps its number, so the blank record is
    // number 3.
    void writeSample()
    {
        DbfWriter writer(path, fields);
        writer.append(full);
        writer.append(full, true);
        writer.append(blank);
        writer.commit();
    }

    struct Descriptor {
        QByteArray name;
        char type;
        int size;
        int decimals = 0;
    };

    /// A table of one record, as other programs write it.
    void writeForeign(int type, int mark, const std::vector<Descriptor>& descriptors, const QByteArray& record)
    {
        // The header takes 32 bytes, each descriptor 32 more and the closing "\r" one: 65 for a
        // single field. The length of a record counts the mark of deletion, the blank written
        // after the "\r".
        Bytes bytes;
        bytes.u8(type)
            .zeros(3)
            .u32(1)
            .u16(33 + 32 * std::ssize(descriptors))
            .u16(1 + record.size())
            .zeros(17)
            .u8(mark)
            .zeros(2);
        for (const auto& each : descriptors)
            bytes.raw(each.name.leftJustified(11, '\0')).u8(each.type).u32(0).u8(each.size).u8(each.decimals).zeros(14);
        writeBytes(path, bytes.raw("\r ").raw(record));
    }
};

TEST_F(Dbf, AnOutsideReaderReadsWhatIsWritten)
{
    writeSample();
    // dbfread passes over deleted records, so three records print as two lines and a count of 1.
    // The second line starts with a blank because its name is empty.
    const QString printed = test::runPython(R"(
import dbfread, sys
table = dbfread.DBF(sys.argv[1])
for r in table:
    print(r['NAZEV'], r['CASTKA'], r['DATUM'], r['CAS'], r['ZRUSENO'], r['POZN'] == 'Příliš\r\n' * 10)
print(len(table.deleted)))",
                                            {path});
    EXPECT_EQ(printed.trimmed(),
              "Žluťoučký -1234.5 2012-03-15 2012-03-15 10:04:05 True True\n 0.0 None None False False\n1");
    // The day of the last update, its year counted from 1900.
    const QByteArray header = test::readFile(path).left(4);
    // From 2028 on the byte of the year is above 127 and would be negative as a signed char.
    EXPECT_EQ(QDate(1900 + quint8(header[1]), header[2], header[3]), QDate::currentDate());
}

TEST_F(Dbf, ReadsBackAndUpdatesInPlace)
{
    writeSample();
    DbfFile table(path, CodePage::Dos852, DbfFile::Mode::Update);
    EXPECT_TRUE(std::ranges::equal(table.fields(), fields, &Field::sameLayout));
    EXPECT_EQ(table.record(1).values, full);
    EXPECT_TRUE(table.record(2).deleted);
    EXPECT_EQ(table.record(3).values, blank);

    // The name is found whatever its case, and the number is rounded to the field's two decimals,
    // 5.56.
    table.set(3, u"castka", 5.555_d);
    table.setDeleted(1);
    // Both values are too long for their fields: the number by one place, the date by the fifth
    // digit of its year. The 5.56 read below shows that the refused number did not touch the
    // field.
    EXPECT_THROW(table.set(3, u"castka", 10'000'000), Refusal);
    EXPECT_THROW(table.set(3, u"datum", QDate(10000, 1, 1)), Refusal);
    // Opened while `table` is still open, so the changes must already be in the file. Of the three
    // records, 1 and 2 are now deleted.
    const Dataset left = DbfFile(path).dataset();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0, u"CASTKA"), Value(5.56_d));
}

TEST_F(Dbf, ReadsTheNumbersOfOtherPrograms)
{
    writeForeign(
        0x31, 0,
        {{"i", 'I', 4}, {"y", 'Y', 8, 4}, {"b", 'B', 8, 2}, {"f", 'F', 8, 1}, {"n", 'N', 4, 2}, {"_NullFlags", '0', 1}},
        Bytes().u32(-7).u64(123456).u64(std::bit_cast<qint64>(10.29)).raw(" 1.5E+03").raw("-.25").u8(0));
    // The currency field counts ten-thousandths, so 123456 is 12.3456. Six fields give five
    // values, because the column of null flags is not passed on.
    EXPECT_EQ(DbfFile(path).record(1).values, (Values{-7, 12.3456_d, 10.29_d, 1500, -0.25_d}));

    // A time that other writers leave a millisecond short of midnight belongs to the next day, which must be a day
    // that a date holds.
    const auto lastDay = QDate(9999, 12, 31).toJulianDay();
    // A day has 86,400,000 milliseconds, and this is one less: 30 December 9999 becomes midnight
    // of the 31st.
    writeForeign(0x30, 0, {{"t", 'T', 8}}, Bytes().u32(lastDay - 1).u32(86399999));
    EXPECT_EQ(DbfFile(path).record(1).values, (Values{QDateTime(QDate(9999, 12, 31), {})}));
    // One day later the same rounding would lead into the year 10000, so the field is refused by
    // its name.
    writeForeign(0x30, 0, {{"t", 'T', 8}}, Bytes().u32(lastDay).u32(86399999));
    EXPECT_THAT([&] { DbfFile(path).dataset(); }, ThrowsMessage<FileError>(HasSubstr("poškozené pole T")));

    writeForeign(0x03, 0, {{"n", 'N', 4}}, "****");
    EXPECT_THAT([&] { DbfFile(path).dataset(); }, ThrowsMessage<FileError>(HasSubstr("FAKTURY.DBF")));
}

TEST_F(Dbf, ReadsEachKindOfMemoInItsCodePage)
{
    // `unmarked` is the code page for a table whose header has no mark. A mark goes before it, as
    // the second case shows: 0x64 is given together with Windows1250, and the text is still read
    // as DOS 852.
    const auto memo = [&](int type, int mark, CodePage unmarked) {
        writeForeign(type, mark, {{"m", 'M', 10}}, "         1");
        return DbfFile(path, unmarked).record(1).values[0];
    };
    // Block 1 starts at 512 and its text ends at the 0x1A. The memo file is found although its
    // name is in small letters and the table's is not.
    folder.write("faktury.dbt", Bytes().zeros(512).raw("K\x9F\x1A\x1A"));
    EXPECT_EQ(memo(0x83, 0, CodePage::Dos852), Value("Kč"));
    // The blocks here have 64 bytes, as the number at offset 20 says. The length of 10 includes
    // the 8 bytes before the text, which leaves two, and "rest" must not be read.
    folder.write("faktury.dbt", Bytes().zeros(20).u16(64).zeros(42).u32(0x0008FFFF).u32(10).raw("K\x9Frest"));
    EXPECT_EQ(memo(0x8B, 0x64, CodePage::Windows1250), Value("Kč"));
    // This type keeps its memos in an FPT file, and so far there is only a DBT.
    EXPECT_THROW(memo(0xF5, 0xC8, CodePage::Dos852), FileError);
    folder.write("faktury.fpt", Bytes().u32(0).bigEndian32(512).zeros(504).bigEndian32(1).bigEndian32(2).raw("K\xE8"));
    EXPECT_EQ(memo(0xF5, 0xC8, CodePage::Dos852), Value("Kč"));
}

/// Many records on one memo block, or on blocks whose lengths run over each other, must not multiply the memo.
TEST_F(Dbf, ReadsASharedMemoOnceAndRefusesOverlappingOnes)
{
    constexpr int records = 600;
    constexpr int blocks = 64;
    const auto writeTable = [&](const std::function<int(int)>& blockOf) {
        Bytes table;
        table.u8(0xF5).zeros(3).u32(records).u16(65).u16(11).zeros(17).u8(0xC8).zeros(2);
        table.raw(QByteArray("POZN").leftJustified(11, '\0')).u8('M').u32(0).u8(10).u8(0).zeros(14).raw("\r");
        for (int record = 0; record < records; ++record)
            table.raw(" ").raw(QByteArray::number(blockOf(record)).rightJustified(10, ' '));
        writeBytes(path, table);
    };
    Bytes memos;
    memos.u32(0).bigEndian32(512).zeros(504);
    // Each block claims all that follows it.
    for (int block = 1; block <= blocks; ++block)
        memos.bigEndian32(1).bigEndian32((blocks - block + 1) * 512 - 8).raw(QByteArray(504, 'a'));
    folder.write("FAKTURY.FPT", memos);

    writeTable([](int) { return 1; });
    const Dataset shared = DbfFile(path).dataset();
    ASSERT_EQ(shared.size(), records);
    EXPECT_EQ(shared.at(0, 0).toString().size(), blocks * 512 - 8);
    // The same address means that the first and the last record share one text; read anew for each
    // of the 600 records, it would take about 20 million characters.
    EXPECT_EQ(shared.at(0, 0).toString().constData(), shared.at(records - 1, 0).toString().constData());

    // Records 0 to 63 take the blocks 1 to 64, and record 64 starts again at block 1.
    writeTable([](int record) { return 1 + record % blocks; });
    EXPECT_THAT([&] { DbfFile(path).dataset(); },
                ThrowsMessage<FileError>(AllOf(HasSubstr("FAKTURY.DBF"), HasSubstr("zasahují"))));
}

TEST_F(Dbf, AFailedTableLeavesNoFile)
{
    Values tooLarge = full;
    tooLarge[1] = 10'000'000;
    // The first row is good and has a memo, so the failure comes when there is already something
    // to write to both files.
    EXPECT_THROW(writeDbf(path, Dataset(fields, {full, tooLarge})), Refusal);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(Dbf, NumbersAreWrittenWholeOrRefused)
{
    const struct {
        int width;
        Decimal number;
        bool fits;
    } cases[] = {{3, 0.55_d, true}, {4, -0.05_d, true}, {3, -0.05_d, false}, {3, 0, true}, {5, -9.99_d, true}};
    // The zero before the point may be left out to save a place: 0.55 fits three as ".55" and
    // -0.05 four as "-.05". In three places -0.05 would lose a digit, so it is refused and not
    // shortened.
    for (const auto& [width, number, fits] : cases) {
        const Fields one{{"KURZ", FieldType::Number, width, 2}};
        SCOPED_TRACE(number.toString().toStdString() + " in " + std::to_string(width));
        if (!fits) {
            EXPECT_THROW(writeDbf(path, Dataset(one, {{number}})), Refusal);
            continue;
        }
        writeDbf(path, Dataset(one, {{number}}));
        EXPECT_EQ(DbfFile(path).record(1).values, Values{number});
    }
}

TEST_F(Dbf, ATableThatCannotBeReplacedKeepsItsOldMemos)
{
    writeSample();
    DbfWriter writer(path, fields);
    Values changed = full;
    changed[5] = "Nový text";
    writer.append(changed);
    // The old table is put aside and a folder of its name makes its replacement fail.
    const QString aside = folder / "aside.DBF";
    ASSERT_TRUE(QFile::rename(path, aside));
    // The folder inside keeps the one in the way from being empty, so it cannot simply be removed
    // as an empty folder.
    ASSERT_TRUE(QDir().mkpath(folder / "FAKTURY.DBF/in"));
    EXPECT_THROW(writer.commit(), FileError);
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(aside, path));
    // The old table points into its memo file by block numbers, so new memos under it would show
    // here as a wrong text.
    EXPECT_EQ(DbfFile(path).record(1).values, full);
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), UnorderedElementsAre("FAKTURY.DBF", "FAKTURY.FPT"));
}

TEST_F(Dbf, DamagedFilesAreRefusedOrRead)
{
    writeSample();
    for (const QString& file : {path, folder / "FAKTURY.FPT"})
        EXPECT_GT(test::refusedMutations(file, 1500, [&] { DbfFile(path).dataset(); }), 100);
}

} // namespace
} // namespace obrix::formats

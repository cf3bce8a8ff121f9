/*
 * Writes tables to DBF files, with a memo file beside each table that has a memo field. A writer
 * is built with its fields, takes the records in order through append() and puts its files in
 * place with commit(). The constructor fixes the record layout and writes a provisional header,
 * append() stores a record's memos before the record that points to them, and commit() fills in
 * the counts known only at the end. A writer dropped before commit() leaves older files as they
 * were. writeDbfs() writes all its tables before it commits the first.
 */
#include "framework/formats/dbf.h"

#include "framework/formats/bytes.h"
#include "framework/formats/dbf_field.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/unique_names.h"

#include <QFileInfo>
#include <algorithm>
#include <deque>

namespace obrix::formats {
namespace {

constexpr int memoHeaderSize = 512;
constexpr int memoBlockSize = 64;
constexpr int backlinkSize = 263;

QString memoPathOf(const QFileInfo& table)
{
    // Only the last suffix is replaced, and its case follows the table's: a.b.dbf has a.b.fpt, and
    // A.DBF has A.FPT.
    return resolvePath(table.path(), table.completeBaseName() + (table.suffix() == "dbf" ? ".fpt" : ".FPT"));
}

} // namespace

struct DbfWriter::State {
    explicit State(const QString& path) : table(path) {}

    NewFile table;
    std::optional<NewFile> memos;
    std::vector<DbfField> stored;
    // Starts at 1 for the deletion mark that leads each record; fields of 10 and 5 bytes then make
    // a record of 16.
    int recordSize = 1;
    qint64 count = 0;

    QByteArray header() const
    {
        const QDate today = QDate::currentDate();
        Bytes bytes;
        // Readers add the year of the last update to 1900: its last two digits alone would date the file a century
        // back.
        bytes.u8(0x30).u8(std::clamp(today.year() - 1900, 0, 255)).u8(today.month()).u8(today.day()).u32(count);
        // The size of the header, which is where the first record starts: 32 fixed bytes, the
        // descriptors, the closing CR and the backlink. It must match what is written below.
        bytes.u16(32 + DbfField::descriptorSize * std::ssize(stored) + 1 + backlinkSize).u16(recordSize).zeros(16);
        bytes.u8(memos ? 0x02 : 0).u8(0xC8).zeros(2);
        for (const DbfField& each : stored)
            bytes.raw(each.descriptor());
        return bytes.u8('\r').zeros(backlinkSize);
    }

    /// Gives the bytes that the record holds of it.
    QByteArray storeMemo(const QString& text)
    {
        if (text.isEmpty())
            return Bytes().u32(0);
        // Memos are found by block number. The header of 512 bytes takes blocks 0 to 7, so the
        // first text gets 8, and 0 is free to stand for an empty text.
        const qint64 block = memos->size() / memoBlockSize;
        Bytes memo;
        memo.bigEndian32(1).bigEndian32(text.size()).raw(encode(text));
        // Pads to a multiple of 64, which keeps the division above exact: a memo of 18 bytes gets
        // 46 zeros, a full block none.
        memos->write(memo.zeros(-memo.size() & (memoBlockSize - 1)));
        return Bytes().u32(block);
    }
};

DbfWriter::DbfWriter(const QString& path, const Fields& fields) : state_(std::make_unique<State>(path))
{
    QStringList names;
    for (const Field& field : fields) {
        const DbfField& added = state_->stored.emplace_back(DbfField::storing(field, state_->recordSize));
        state_->recordSize += added.size;
        names << added.field.name;
        if (added.type == 'M' && !state_->memos)
            state_->memos.emplace(memoPathOf(QFileInfo(path))).write(Bytes().zeros(memoHeaderSize));
    }
    // The files are open by now, but throwing here drops them uncommitted, so older ones stay.
    if (fields.empty() || fields.size() > 255 || names.removeDuplicates() > 0)
        throw FileError(path, "tabulka DBF nemůže mít tato pole.");
    // Holds the header's place with a count of 0; commit() rewrites it at the same length.
    state_->table.write(state_->header());
}

DbfWriter::~DbfWriter() = default;

void DbfWriter::append(std::span<const Value> values, bool deleted)
{
    ensure(values.size() == state_->stored.size(), "a record has a value for each field");
    QByteArray record(1, deleted ? '*' : ' ');
    for (const Value* value = values.data(); const DbfField& each : state_->stored) {
        record += each.type == 'M' ? state_->storeMemo(value->toString()) : each.encoded(*value, CodePage::Windows1250);
        ++value;
    }
    state_->table.write(record);
    ++state_->count;
}

void DbfWriter::commit()
{
    state_->table.write("\x1A");
    state_->table.patch(0, state_->header());
    auto& memos = state_->memos;
    if (!memos) {
        state_->table.commit();
        return;
    }
    // The first free block and the block size replace zeros that the constructor wrote.
    memos->patch(0, Bytes().bigEndian32(memos->size() / memoBlockSize).bigEndian32(memoBlockSize));
    // The old table reads its texts from the old memo file, so that one is kept aside until the new table is in place:
    // a table that cannot be replaced leaves the old pair.
    const QString memoPath = memos->path();
    const QString kept = memoPath + '.' + uniqueName();
    const bool hadMemos = QFileInfo(memoPath).isFile();
    if (hadMemos && !QFile::rename(memoPath, kept))
        throw FileError(memoPath, "nelze zapsat (soubor nelze přejmenovat).");
    try {
        memos->commit();
        state_->table.commit();
    } catch (...) {
        // The new memo file may be in place already when the table fails, and the rename back
        // needs its name free.
        QFile::remove(memoPath);
        if (hadMemos)
            QFile::rename(kept, memoPath);
        throw;
    }
    if (hadMemos)
        QFile::remove(kept);
}

namespace {

/// The fields as stored: a computed text field becomes as wide as its longest text.
Fields storedFields(const Dataset& rows)
{
    Fields fields = rows.fields();
    for (int index = 0; index < std::ssize(fields); ++index) {
        if (Field& field = fields[index]; field.type == FieldType::Text && field.width == 0) {
            // Starts at 1 so that a column of empty texts, or a table without rows, still has a
            // width.
            field.width = 1;
            for (int row = 0; row < rows.size(); ++row)
                field.width = std::max<int>(field.width, rows.at(row, index).toString().size());
        }
    }
    return fields;
}

} // namespace

void writeDbf(const QString& path, const Dataset& rows)
{
    writeDbfs({{path, rows}});
}

void writeDbfs(std::initializer_list<std::pair<QString, const Dataset&>> tables)
{
    // A deque builds each writer in place and does not move it as more are added.
    std::deque<DbfWriter> writers;
    for (const auto& [path, rows] : tables) {
        const Fields fields = storedFields(rows);
        DbfWriter& writer = writers.emplace_back(path, fields);
        std::vector<Value> values(fields.size());
        for (int row = 0; row < rows.size(); ++row) {
            for (int index = 0; index < std::ssize(values); ++index)
                values[index] = rows.at(row, index);
            writer.append(values);
        }
    }
    for (DbfWriter& writer : writers)
        writer.commit();
}

} // namespace obrix::formats

/*
 * Reads existing tables and changes single fields or deletion marks in place. Opening one reads
 * the header and then the field descriptors into State, whose offsets and sizes all later access
 * relies on. Each way of reading goes through record(), which fetches one record, decodes its
 * fields and swaps memo block numbers for their text; set() and setDeleted() go through
 * overwrite(). The const methods still fill the memo cache behind state_, so one DbfFile must not
 * be used from two threads at once.
 */
#include "framework/formats/dbf.h"

#include "framework/formats/bytes.h"
#include "framework/formats/dbf_field.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <unordered_map>

namespace obrix::formats {
namespace {

constexpr int headerSize = 32;
/// What the memos of one table may take in memory, each block counted once.
constexpr qint64 mostMemoBytes = 256LL << 20;

enum class MemoKind { Dbase3, Dbase4, Fpt };

// Every table type that can be read has a memo kind, whether or not the table has memos; no kind
// means that the file is not accepted as a table.
std::optional<MemoKind> memoKindOf(quint8 tableType)
{
    switch (tableType) {
    case 0x03:
    case 0x83:
        return MemoKind::Dbase3;
    case 0x8B:
        return MemoKind::Dbase4;
    case 0x30:
    case 0x31:
    case 0xF5:
        return MemoKind::Fpt;
    default:
        return std::nullopt;
    }
}

// No result leaves the choice to the code page that the caller gave for unmarked files.
std::optional<CodePage> codePageOf(quint8 mark)
{
    if (mark == 0xC8)
        return CodePage::Windows1250;
    if (mark == 0x68)
        return CodePage::Kamenicky;
    if (QByteArrayView("\x1F\x22\x23\x40\x64\x87").contains(static_cast<char>(mark)))
        return CodePage::Dos852;
    return std::nullopt;
}

class MemoFile {
public:
    // completeBaseName drops only the last extension, so the memos of "a.b.dbf" are sought in
    // "a.b.FPT" or "a.b.DBT".
    MemoFile(const QFileInfo& table, MemoKind kind)
        : file_(resolvePath(table.path(), table.completeBaseName() + (kind == MemoKind::Fpt ? ".FPT" : ".DBT"))),
          kind_(kind)
    {
        openExisting(file_);
        if (kind == MemoKind::Fpt)
            blockSize_ = bigEndianAt<quint16>(readAt(file_, 6, 2), 0);
        else if (kind == MemoKind::Dbase4)
            blockSize_ = littleEndianAt<quint16>(readAt(file_, 20, 2), 0);
        // Covers dBASE III, for which no size is read, and headers that give 0. The size must not
        // stay 0: every block would start at 0, and readToEndMark needs at least 1 as its upper
        // bound.
        if (blockSize_ == 0)
            blockSize_ = 512;
    }

    qint64 size() const { return file_.size(); }

    QByteArray read(qint64 block)
    {
        const qint64 start = block * blockSize_;
        // Eight bytes go before the text, the last four of them its length, highest byte first.
        if (kind_ == MemoKind::Fpt)
            return readAt(file_, start + 8, bigEndianAt<quint32>(readAt(file_, start, 8), 4));
        // Here the length counts its own eight bytes too, so a text of 100 bytes has 108. A block
        // without this head is read up to its end mark, as in dBASE III.
        if (kind_ == MemoKind::Dbase4)
            if (const QByteArray head = readAt(file_, start, 8); head.startsWith("\xFF\xFF\x08"))
                return readAt(file_, start + 8, littleEndianAt<quint32>(head, 4) - 8LL);
        return readToEndMark(start);
    }

private:
    QByteArray readToEndMark(qint64 start)
    {
        for (QByteArray text;;) {
            const qint64 at = start + text.size();
            // The last block may be shorter than the others, so no more is asked for than the file
            // still has. At the end of the file one byte is asked for all the same: the loop
            // relies on readAt failing there when the end mark is missing.
            const QByteArray block = readAt(file_, at, std::clamp<qint64>(file_.size() - at, 1, blockSize_));
            if (const auto end = block.indexOf('\x1A'); end >= 0)
                return text + block.first(end);
            text += block;
        }
    }

    QFile file_;
    MemoKind kind_;
    int blockSize_ = 0;
};

} // namespace

struct DbfFile::State {
    QFile file;
    CodePage page{};
    bool named = false;
    MemoKind memoKind{};
    qint64 count = 0;
    int firstRecord = 0;
    int recordSize = 0;
    // Runs parallel to `fields`: the same index means the same field in both, and fields that are
    // left out are in neither.
    std::vector<DbfField> stored;
    Fields fields;
    std::optional<MemoFile> memos;
    /// Records may share a block: each is read once, and its text is shared.
    std::unordered_map<qint64, QString> memoTexts;
    qint64 memoBytes = 0;

    [[noreturn]] void fail(const QString& reason) const { throw FileError(file.fileName(), reason); }

    void readHeader(CodePage unmarked)
    {
        const QByteArray header = readAt(file, 0, headerSize);
        const auto kind = memoKindOf(header[0]);
        count = littleEndianAt<quint32>(header, 4);
        firstRecord = littleEndianAt<quint16>(header, 8);
        recordSize = littleEndianAt<quint16>(header, 10);
        // The descriptors lie between the fixed header and the first record, so there must be at
        // least one byte between them.
        if (!kind || firstRecord <= headerSize)
            fail("není tabulka DBF.");
        // Checked once here, so that every position positionOf gives lies within the file. Longer
        // files pass, as an end mark may follow the records.
        if (file.size() < firstRecord + count * recordSize)
            fail("je neúplný.");
        memoKind = *kind;
        const std::optional<CodePage> namedPage = codePageOf(header[29]);
        named = namedPage.has_value();
        page = namedPage.value_or(unmarked);
    }

    void readFields()
    {
        const QByteArray descriptors = readAt(file, headerSize, firstRecord - headerSize);
        // The first byte of a record is its deletion mark. Fields of 10 and 8 bytes thus start at
        // 1 and 11, and the record must be 19 bytes long.
        int offset = 1;
        for (QByteArrayView rest = descriptors; rest.size() >= DbfField::descriptorSize && rest.front() != '\r';
             rest = rest.sliced(DbfField::descriptorSize)) {
            const auto each = DbfField::described(rest, offset, page);
            offset += each.size;
            // The offset has moved on already, so a field that is left out still keeps its place.
            // This comes before the check below, which would take such types for damage.
            if (QByteArrayView("0GPQW").contains(each.type) || (each.type == 'B' && each.size == 10))
                continue;
            // Fields are looked up by name, so an empty or repeated name could not be told apart.
            if (!each.isReadable() || each.field.name.isEmpty() || indexOf(fields, each.field.name) >= 0)
                fail("má poškozený popis pole " + each.field.name + ".");
            stored.push_back(each);
            fields.push_back(each.field);
        }
        // Because the sizes add up to the record, record() can slice each field without leaving
        // its bytes.
        if (fields.empty() || offset != recordSize)
            fail("má poškozenou hlavičku.");
    }

    qint64 positionOf(RecordNumber recno) const
    {
        if (recno < 1 || recno > count)
            fail("nemá záznam " + QString::number(recno) + ".");
        // Records count from 1: with the first at 97 and 19 bytes each, record 3 starts at 97 + 2
        // * 19 = 135.
        return firstRecord + (recno - 1) * recordSize;
    }

    QString memoText(qint64 block)
    {
        if (block == 0)
            return {};
        // The memo file is opened only for the first memo that has text, so a table whose memos
        // are all empty can be read without it.
        if (!memos)
            memos.emplace(QFileInfo(file.fileName()), memoKind);
        if (const auto known = memoTexts.find(block); known != memoTexts.end())
            return known->second;
        const QByteArray bytes = memos->read(block);
        // Memos that do not overlap cannot hold more than their file.
        memoBytes += bytes.size();
        if (memoBytes > std::min(memos->size(), mostMemoBytes))
            fail(memoBytes > mostMemoBytes ? QString("má poznámky delší než %1 MB.").arg(mostMemoBytes >> 20)
                                           : QString("má poškozené poznámky: zasahují jedna do druhé."));
        return memoTexts.emplace(block, decode(bytes, page)).first->second;
    }

    void overwrite(qint64 position, const QByteArray& bytes)
    {
        // Reached by set() and setDeleted() on a table opened with Mode::Read.
        ensure(file.isWritable(), "a table is opened for update before it is changed");
        // Cleared so that the message does not give the reason of some earlier failure.
        errno = 0;
        // The flush brings out a failed write here and not at some later call.
        if (!file.seek(position) || file.write(bytes) != bytes.size() || !file.flush())
            fail("nelze zapsat (" + systemReason(errno) + ").");
    }
};

DbfFile::DbfFile(const QString& path, CodePage unmarked, Mode mode) : state_(std::make_unique<State>())
{
    state_->file.setFileName(path);
    openExisting(state_->file, mode == Mode::Update ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    // The header comes first: readFields needs the code page for the names and firstRecord for the
    // end of the descriptors.
    state_->readHeader(unmarked);
    state_->readFields();
}

// Only the pointer moves, which is what makes a class with a QFile inside movable. The source is
// left without a state and may only be destroyed.
DbfFile::DbfFile(DbfFile&&) noexcept = default;
DbfFile::~DbfFile() = default;

const Fields& DbfFile::fields() const
{
    return state_->fields;
}

qint64 DbfFile::size() const
{
    return state_->count;
}

bool DbfFile::namesCodePage() const
{
    return state_->named;
}

DbfRecord DbfFile::record(RecordNumber recno) const
{
    const QByteArray bytes = readAt(state_->file, state_->positionOf(recno), state_->recordSize);
    DbfRecord record{recno, bytes.front() == '*'};
    record.values.reserve(state_->stored.size());
    for (const DbfField& each : state_->stored) {
        Value value = each.decoded(QByteArrayView(bytes).sliced(each.offset, each.size), state_->page);
        // Null means damaged bytes; empty dates and blank numbers are not null and pass.
        if (value.isNull())
            state_->fail("záznam " + QString::number(recno) + " má poškozené pole " + each.field.name + ".");
        record.values.push_back(each.type == 'M' ? state_->memoText(value.to<qint64>()) : std::move(value));
    }
    return record;
}

// Each record lives only for its visit, so a visitor has to copy what it wants to keep.
void DbfFile::forEachRecord(const std::function<void(const DbfRecord&)>& visit) const
{
    for (RecordNumber recno = 1; recno <= size(); ++recno)
        visit(record(recno));
}

Dataset DbfFile::dataset() const
{
    std::vector<std::vector<Value>> rows;
    forEachRecord([&](const DbfRecord& each) {
        if (!each.deleted)
            rows.push_back(each.values);
    });
    return {fields(), std::move(rows)};
}

void DbfFile::readRows(const Structure& structure, const std::function<void*()>& nextRow) const
{
    // For each field of the file its index in the structure, or a negative number if the structure
    // lacks it; looked up once and not for every record.
    std::vector<int> targets;
    for (const Field& field : fields())
        targets.push_back(indexOf(structure.fields(), field.name));
    forEachRecord([&](const DbfRecord& each) {
        if (each.deleted)
            return;
        // Asked for only after the deleted records are skipped, since each call adds a row. The
        // pointer is good only until the next call, which may move the rows of a vector.
        void* row = nextRow();
        structure.recno(row) = each.recno;
        for (std::size_t source = 0; source < targets.size(); ++source) {
            if (targets[source] < 0)
                continue;
            try {
                structure.set(row, targets[source], each.values[source]);
            } catch (const Refusal& refused) {
                // A value that the row refuses becomes a FileError that names the file and the
                // record.
                state_->fail("záznam " + QString::number(each.recno) + ": " + refused.text());
            }
        }
    });
}

void DbfFile::set(RecordNumber recno, QStringView field, const Value& value)
{
    const int index = indexOf(fields(), field);
    if (index < 0)
        state_->fail("nemá pole " + field.toString() + ".");
    const DbfField& stored = state_->stored[index];
    // The value is encoded before overwrite() starts, so a Refusal leaves the file as it was.
    state_->overwrite(state_->positionOf(recno) + stored.offset, stored.encoded(value, state_->page));
}

void DbfFile::setDeleted(RecordNumber recno, bool deleted)
{
    // The mark is the first byte of the record, so its position needs no offset.
    state_->overwrite(state_->positionOf(recno), deleted ? "*" : " ");
}

} // namespace obrix::formats

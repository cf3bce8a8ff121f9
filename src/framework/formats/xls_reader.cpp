#include "framework/formats/xls_reader.h"

#include "framework/formats/bytes.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QDate>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>

#include <freexl.h>

#include <optional>
#include <set>

namespace obrix::formats {

namespace {

constexpr qint64 largestWorkbook = 64 << 20;
constexpr int longestRecord = 8224;
constexpr int mostColumns = 256;
/// The library keeps room for every cell of every sheet's extent, sixteen bytes each, and would take gigabytes for a
/// few sheets that claim to be full; together they may claim as many cells as one full sheet has.
constexpr qint64 mostCells = qint64(65536) * mostColumns;

/// Why a file is turned away before the library sees a byte of it: the library trusts what a workbook says of its own
/// lengths and counts, so every one of them is checked first.
enum class Refused { NotAWorkbook, Damaged };

[[noreturn]] void notAWorkbook()
{
    throw Refused::NotAWorkbook;
}

[[noreturn]] void damaged()
{
    throw Refused::Damaged;
}

void require(bool condition)
{
    if (!condition)
        damaged();
}

quint32 u32At(QByteArrayView bytes, qsizetype position)
{
    require(position >= 0 && position + 4 <= bytes.size());
    return littleEndianAt<quint32>(bytes, position);
}

quint16 u16At(QByteArrayView bytes, qsizetype position)
{
    require(position >= 0 && position + 2 <= bytes.size());
    return littleEndianAt<quint16>(bytes, position);
}

quint8 u8At(QByteArrayView bytes, qsizetype position)
{
    require(position >= 0 && position < bytes.size());
    return static_cast<quint8>(bytes[position]);
}

/// The container of Excel 5 and later: a small file system of sectors chained by an allocation table.
class Container {
public:
    explicit Container(QByteArrayView file) : file_(file)
    {
        if (file.size() < 512 || !file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            notAWorkbook();
        const int shift = u16At(file, 30);
        require(u16At(file, 28) == 0xFFFE && (shift == 9 || shift == 12) && u16At(file, 32) == 6 &&
                u32At(file, 56) == miniCutoff);
        sectorSize_ = qsizetype(1) << shift;
        require(file.size() >= 2 * sectorSize_);
        sectors_ = file.size() / sectorSize_ - 1;
        readTable();
    }

    /// The workbook stream: "Workbook" of Excel 97 and later, "Book" of Excel 5 and 95.
    QByteArray workbook() const
    {
        const QByteArray directory = regularChain(u32At(file_, 48));
        require(directory.size() >= entrySize);
        const QByteArrayView root = QByteArrayView(directory).first(entrySize);
        require(u8At(root, 66) == 5);
        std::optional<QByteArrayView> found;
        for (qsizetype at = 0; at + entrySize <= directory.size(); at += entrySize) {
            const QByteArrayView entry = QByteArrayView(directory).sliced(at, entrySize);
            const int type = u8At(entry, 66);
            if (type == 0)
                continue;
            const int length = u16At(entry, 64);
            require(length % 2 == 0 && length <= 64);
            QString name;
            for (int index = 0; index + 2 < length; index += 2)
                name += QChar(u16At(entry, index));
            if (name.compare("Workbook", Qt::CaseInsensitive) == 0 || name.compare("Book", Qt::CaseInsensitive) == 0) {
                // Two candidates would leave it open which one is read.
                require(!found && type == 2 && (name == "Workbook" || name == "Book"));
                found = entry;
            }
        }
        if (!found)
            notAWorkbook();
        const quint32 size = u32At(*found, 120);
        require(u32At(*found, 124) == 0 && size > 0 && size <= file_.size());
        QByteArray stream;
        if (size < miniCutoff) {
            const QByteArray container = regularChain(u32At(root, 116));
            require(u32At(root, 124) == 0 && u32At(root, 120) <= container.size());
            const QByteArray miniTable = regularChain(u32At(file_, 60));
            std::vector<quint32> links(miniTable.size() / 4);
            for (qsizetype index = 0; index < std::ssize(links); ++index)
                links[index] = littleEndianAt<quint32>(miniTable, index * 4);
            const qsizetype miniSectors = u32At(root, 120) / miniSize;
            stream = chain(u32At(*found, 116), links, [&](quint32 sector) {
                require(sector < miniSectors);
                return QByteArrayView(container).sliced(sector * miniSize, miniSize);
            });
            require(stream.size() == (size + miniSize - 1) / miniSize * miniSize);
        } else {
            stream = regularChain(u32At(*found, 116));
            require(stream.size() == (size + sectorSize_ - 1) / sectorSize_ * sectorSize_);
        }
        stream.truncate(size);
        return stream;
    }

private:
    static constexpr quint32 endOfChain = 0xFFFFFFFE, unused = 0xFFFFFFFF;
    static constexpr quint32 miniCutoff = 4096;
    static constexpr qsizetype miniSize = 64, entrySize = 128;

    QByteArrayView regular(quint32 sector) const
    {
        require(sector < sectors_);
        return file_.sliced((qsizetype(sector) + 1) * sectorSize_, sectorSize_);
    }

    QByteArray regularChain(quint32 first) const
    {
        return chain(first, table_, [&](quint32 sector) { return regular(sector); });
    }

    void readTable()
    {
        const quint32 tableSectors = u32At(file_, 44);
        require(tableSectors > 0 && tableSectors <= sectors_);
        std::vector<quint32> list;
        for (int index = 0; index < 109; ++index)
            list.push_back(u32At(file_, 76 + 4 * index));
        std::set<quint32> seen;
        quint32 master = u32At(file_, 68);
        for (quint32 count = u32At(file_, 72); count > 0; --count) {
            require(seen.insert(master).second);
            const QByteArrayView sector = regular(master);
            for (qsizetype at = 0; at + 4 < sectorSize_; at += 4)
                list.push_back(littleEndianAt<quint32>(sector, at));
            master = littleEndianAt<quint32>(sector, sectorSize_ - 4);
        }
        require(master == endOfChain || master == unused);
        for (qsizetype index = 0; index < std::ssize(list); ++index)
            require(index < tableSectors ? list[index] < sectors_ : list[index] == unused);
        for (quint32 index = 0; index < tableSectors; ++index) {
            require(index < list.size());
            const QByteArrayView sector = regular(list[index]);
            for (qsizetype at = 0; at < sectorSize_; at += 4)
                table_.push_back(littleEndianAt<quint32>(sector, at));
        }
    }

    /// The sectors of a chain, each once, in its order.
    template <class Sector>
    static QByteArray chain(quint32 first, const std::vector<quint32>& links, Sector sectorOf)
    {
        QByteArray bytes;
        std::vector<bool> seen(links.size());
        for (quint32 sector = first; sector != endOfChain; sector = links[sector]) {
            require(sector < links.size() && !seen[sector]);
            seen[sector] = true;
            bytes.append(sectorOf(sector));
        }
        return bytes;
    }

    QByteArrayView file_;
    qsizetype sectorSize_ = 512;
    quint32 sectors_ = 0;
    std::vector<quint32> table_;
};

/// Checks a string at `at` and gives where it ends: its length in `countSize` bytes, then its characters. Since Excel
/// 97 the length is followed by flags that say whether characters take one byte or two, and whether formatting runs and
/// further data follow them.
qsizetype skipString(QByteArrayView body, qsizetype at, int countSize, bool flagged)
{
    const qsizetype count = countSize == 1 ? u8At(body, at) : u16At(body, at);
    at += countSize;
    qsizetype width = 1, runs = 0, extra = 0;
    if (flagged) {
        const int flags = u8At(body, at++);
        require((flags & ~0x0D) == 0);
        width = flags & 0x01 ? 2 : 1;
        if (flags & 0x08) {
            runs = u16At(body, at);
            at += 2;
        }
        if (flags & 0x04) {
            extra = u32At(body, at);
            at += 4;
        }
    }
    at += count * width + runs * 4 + extra;
    require(at <= body.size());
    return at;
}

/// The texts of a workbook, in a record and the continuations that follow it. A text's characters may go on in the
/// next record, which then starts with flags of its own; its runs and further data may go on there as they are. The
/// library reads a text wrong that goes on into a third record, so that is refused too. Gives the number of texts.
quint32 checkSharedTexts(const std::vector<QByteArrayView>& parts)
{
    std::size_t part = 0;
    qsizetype at = 8;
    std::size_t textStart = 0;
    const auto nextPart = [&] {
        require(++part < parts.size() && part <= textStart + 1);
        at = 0;
    };
    const quint32 count = u32At(parts[0], 4);
    for (quint32 text = 0; text < count; ++text) {
        if (at == parts[part].size()) {
            textStart = part + 1;
            nextPart();
        }
        textStart = part;
        const QByteArrayView head = parts[part];
        qsizetype left = u16At(head, at);
        int flags = u8At(head, at + 2);
        at += 3;
        require((flags & ~0x0D) == 0);
        qsizetype rest = 0;
        if (flags & 0x08) {
            rest += 4 * qsizetype(u16At(head, at));
            at += 2;
        }
        if (flags & 0x04) {
            rest += u32At(head, at);
            at += 4;
        }
        for (;;) {
            const qsizetype width = flags & 0x01 ? 2 : 1;
            const qsizetype taken = std::min(left, (parts[part].size() - at) / width);
            at += taken * width;
            left -= taken;
            if (left == 0)
                break;
            require(at == parts[part].size());
            nextPart();
            flags = u8At(parts[part], at++);
            require((flags & ~0x01) == 0);
        }
        while (rest > 0) {
            if (at == parts[part].size())
                nextPart();
            const qsizetype taken = std::min(rest, parts[part].size() - at);
            at += taken;
            rest -= taken;
        }
    }
    return count;
}

enum Record : quint16 {
    Formula = 0x0006,
    End = 0x000A,
    DateBase = 0x0022,
    Continue = 0x003C,
    CodePage = 0x0042,
    SheetEntry = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RichLabel = 0x00D6,
    CellFormat = 0x00E0,
    SharedTexts = 0x00FC,
    TextCell = 0x00FD,
    Dimension = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    Begin = 0x0809,
};

/// Records of Excel 2 to 4, which have no place in a later workbook, and those that only Excel 97 knows.
constexpr quint16 olderRecords[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0007, 0x0009,
                                    0x001E, 0x0043, 0x0206, 0x0209, 0x0243, 0x0406, 0x0409, 0x0443};
constexpr quint16 newerRecords[] = {SharedTexts, TextCell};

/// Excel 5 and 95 write version 5 of the format, Excel 97 to 2003 version 8.
int versionOf(QByteArrayView body)
{
    switch (u16At(body, 0)) {
    case 0x0500:
        require(body.size() >= 8);
        return 5;
    case 0x0600:
        require(body.size() >= 16);
        return 8;
    default:
        notAWorkbook();
    }
}

/// Walks the records of a workbook stream and refuses any that would have the library read past what it holds: texts
/// longer than their record, references to texts or cell formats that do not exist, cells outside their sheet.
class RecordCheck {
public:
    explicit RecordCheck(QByteArrayView stream)
    {
        for (qsizetype at = 0; at < stream.size();) {
            // What follows the last sheet may be the zeros that fill up the container's sector.
            if (version_ != 0 && open_.empty() && std::ranges::all_of(stream.sliced(at), [](char c) { return c == 0; }))
                break;
            if (version_ == 0 && (stream.size() < 4 || u16At(stream, 0) != Begin))
                notAWorkbook();
            require(at + 4 <= stream.size());
            const quint16 type = u16At(stream, at), length = u16At(stream, at + 2);
            require(length <= longestRecord && at + 4 + length <= stream.size());
            const QByteArrayView body = stream.sliced(at + 4, length);
            if (!texts_.empty() && type != Continue)
                finishTexts();
            if (version_ == 0)
                version_ = versionOf(body);
            if (type == Begin) {
                require(versionOf(body) == version_ && open_.size() < 8);
                begins_.insert(at);
                open_.emplace_back();
            } else if (type == End) {
                require(!open_.empty());
                open_.pop_back();
            } else {
                require(!open_.empty());
                check(type, body);
            }
            at += 4 + length;
        }
        if (!texts_.empty())
            finishTexts();
        if (version_ == 0)
            notAWorkbook();
        require(open_.empty());
        for (const qsizetype start : sheetStarts_)
            require(begins_.contains(start));
    }

private:
    /// The extent of a sheet, which every cell keeps within.
    struct Substream {
        bool sized = false;
        quint32 firstRow = 0, endRow = 0;
        quint16 firstColumn = 0, endColumn = 0;
    };

    void finishTexts()
    {
        textCount_ = checkSharedTexts(texts_);
        texts_.clear();
    }

    /// Cells of a row from its first column on, which the sheet's extent must hold.
    void within(QByteArrayView body, qsizetype columns) const
    {
        const Substream& sheet = open_.back();
        const quint16 row = u16At(body, 0), column = u16At(body, 2);
        require(sheet.sized && row >= sheet.firstRow && row < sheet.endRow && column >= sheet.firstColumn &&
                column + columns <= sheet.endColumn);
    }

    void cell(QByteArrayView body, qsizetype shortest)
    {
        require(body.size() >= shortest);
        within(body, 1);
        require(u16At(body, 4) < cellFormats_);
    }

    void dimension(quint32 firstRow, quint32 endRow, quint16 firstColumn, quint16 endColumn)
    {
        Substream& sheet = open_.back();
        require(!sheet.sized && firstRow <= endRow && endRow <= (version_ == 8 ? 65536u : 16384u) &&
                firstColumn <= endColumn && endColumn <= mostColumns);
        sheet = {true, firstRow, endRow, firstColumn, endColumn};
        cells_ += qint64(endRow) * endColumn;
        require(cells_ <= mostCells);
    }

    /// A row of cells that names its first and last column, with `each` bytes for each cell.
    void cellRun(QByteArrayView body, qsizetype each)
    {
        require(body.size() >= 6 + each && (body.size() - 6) % each == 0);
        const qsizetype columns = (body.size() - 6) / each;
        require(u16At(body, body.size() - 2) == u16At(body, 2) + columns - 1);
        within(body, columns);
        for (qsizetype index = 0; index < columns; ++index)
            require(u16At(body, 4 + index * each) < cellFormats_);
    }

    void text(QByteArrayView body, qsizetype at, int countSize) const
    {
        skipString(body, at, countSize, version_ == 8);
    }

    void check(quint16 type, QByteArrayView body)
    {
        const auto among = [&](const auto& types) { return std::ranges::find(types, type) != std::end(types); };
        require(!among(olderRecords) && (version_ == 8 || !among(newerRecords)));
        switch (type) {
        case Dimension:
            if (version_ == 8) {
                require(body.size() >= 12);
                dimension(u32At(body, 0), u32At(body, 4), u16At(body, 8), u16At(body, 10));
            } else {
                require(body.size() >= 8);
                dimension(u16At(body, 0), u16At(body, 2), u16At(body, 4), u16At(body, 6));
            }
            break;
        case Formula:
            cell(body, 22);
            break;
        case Blank:
            cell(body, 6);
            break;
        case Rk:
        case BoolErr:
            cell(body, 8 + (type == Rk) * 2);
            break;
        case Number:
            cell(body, 14);
            break;
        case Label:
        case RichLabel:
            cell(body, 8);
            text(body, 6, 2);
            break;
        case String:
            text(body, 0, 2);
            break;
        case MulRk:
            cellRun(body, 6);
            break;
        case MulBlank:
            cellRun(body, 2);
            break;
        case TextCell:
            cell(body, 10);
            require(textCount_ && u32At(body, 6) < *textCount_);
            break;
        case Format:
            if (version_ == 8)
                text(body, 2, 2);
            else
                skipString(body, 2, 1, false);
            break;
        case SheetEntry:
            sheetStarts_.push_back(u32At(body, 0));
            if (version_ == 8)
                text(body, 6, 1);
            else
                skipString(body, 6, 1, false);
            break;
        case SharedTexts:
            require(!textCount_ && body.size() >= 8);
            texts_.push_back(body);
            break;
        case Continue:
            if (!texts_.empty())
                texts_.push_back(body);
            break;
        case CellFormat:
            require(body.size() >= (version_ == 8 ? 20 : 16));
            ++cellFormats_;
            break;
        case DateBase:
        case CodePage:
            require(body.size() >= 2);
            break;
        default:
            break;
        }
    }

    int version_ = 0;
    std::vector<Substream> open_;
    std::set<qsizetype> begins_;
    std::vector<qsizetype> sheetStarts_;
    std::vector<QByteArrayView> texts_;
    std::optional<quint32> textCount_;
    qint64 cellFormats_ = 0;
    qint64 cells_ = 0;
};

/// The library, on a copy of the bytes that were checked, so that no one can change the file in between.
class Handle {
public:
    Handle(const QString& path, QByteArrayView bytes, const QString& workFolder)
        : copy_(workFolder + "/sesit-XXXXXX.xls")
    {
        errno = 0;
        if (!copy_.open() || copy_.write(bytes.data(), bytes.size()) != bytes.size() || !copy_.flush())
            throw FileError(path, "nelze přečíst: " + systemReason(errno));
        if (freexl_open(QFile::encodeName(copy_.fileName()).constData(), &handle_) != FREEXL_OK)
            throw FileError(path, "není sešit Excelu verze 2 až 2003.");
    }
    ~Handle() { freexl_close(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    const void* get() const { return handle_; }

private:
    QTemporaryFile copy_;
    const void* handle_ = nullptr;
};

/// The whole file, refused unless every part of it is sound.
QByteArray checkedWorkbook(const QString& path)
{
    QByteArray bytes = readBytes(path, largestWorkbook);
    try {
        RecordCheck{Container(bytes).workbook()};
    } catch (Refused refused) {
        throw FileError(path, refused == Refused::Damaged ? "je poškozený." : "není sešit Excelu verze 2 až 2003.");
    }
    return bytes;
}

} // namespace

std::vector<std::vector<QVariant>> readFirstSheet(const QString& path, int rows, int columns, const QString& workFolder)
{
    const Handle workbook(path, checkedWorkbook(path), workFolder);
    unsigned int sheets = 0;
    if (freexl_get_info(workbook.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(workbook.get(), 0) != FREEXL_OK)
        throw FileError(path, "nemá žádný list.");
    unsigned int height = 0;
    unsigned short width = 0;
    if (freexl_worksheet_dimensions(workbook.get(), &height, &width) != FREEXL_OK)
        throw FileError(path, "nemá čitelný list.");
    std::vector<std::vector<QVariant>> sheet;
    for (unsigned int row = 0; row < height && int(row) < rows; ++row) {
        std::vector<QVariant> cells(columns);
        for (unsigned short column = 0; column < width && column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(workbook.get(), row, column, &cell) != FREEXL_OK)
                continue;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                cells[column] = double(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cells[column] = cell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cells[column] = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                cells[column] = QDate::fromString(QString::fromLatin1(cell.value.text_value), "yyyy-MM-dd");
                break;
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells[column] = QDateTime::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                break;
            default:
                break;
            }
        }
        sheet.push_back(std::move(cells));
    }
    return sheet;
}

} // namespace obrix::formats

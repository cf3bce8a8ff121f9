/*
 * Turns a Book into the bytes of a BIFF8 workbook stream: the globals first, then one substream
 * for each Page. A sheet with more rows than the format can number is cut into several pages,
 * which repeat its head rows. The substreams are built first, in a buffer of their own, because
 * the globals need the number of text cells and the place of each substream. Cells refer to styles
 * and texts by number, so the globals must list both in the order of the Book.
 */
#include "framework/formats/biff.h"

#include "framework/formats/bytes.h"

#include <bit>

namespace obrix::formats::biff {
namespace {

constexpr int rowsPerSheet = 65536;
// Counts the content alone, without the four bytes of type and size before it.
constexpr int longestRecord = 8224;
/// The fonts and cell formats that every workbook starts with. Font number 4 does not exist.
constexpr int firstOwnFont = 5;
// The last of the sixteen cell formats that putStyles writes before those of the Book, whose style
// 0 therefore becomes number 16.
constexpr int defaultCellFormat = 15;
constexpr int firstOwnNumberFormat = 164;

enum Record {
    End = 0x000A,
    Font = 0x0031,
    Continue = 0x003C,
    BookWindow = 0x003D,
    Pane = 0x0041,
    CodePage = 0x0042,
    ColumnInfo = 0x007D,
    SheetEntry = 0x0085,
    CellFormat = 0x00E0,
    SharedTexts = 0x00FC,
    TextCell = 0x00FD,
    Dimensions = 0x0200,
    NumberCell = 0x0203,
    SheetWindow = 0x023E,
    Style = 0x0293,
    NumberFormat = 0x041E,
    Begin = 0x0809,
};

/// One sheet of the file: the head rows of a Sheet, and as many of its other rows as have room.
struct Page {
    // Refers into the Book, which must outlive the pages.
    const Sheet& sheet;
    QString name;
    // Rows after the head that earlier pages of the same sheet have taken; 0 on the first page.
    int skippedRows = 0;

    // Of 100000 rows with one head row, the second page skips 65535 and has 34465 rows: the head
    // again, then the rows from index 65536 on.
    int size() const { return std::min(static_cast<int>(sheet.rows.size()) - skippedRows, rowsPerSheet); }
    const std::vector<Cell>& row(int index) const
    {
        return sheet.rows[index + (index < sheet.headRows ? 0 : skippedRows)];
    }
};

void put(Bytes& stream, Record type, QByteArrayView content = {})
{
    // The size field has 16 bits, and nothing is split here: callers keep the content within
    // longestRecord.
    stream.u16(type).u16(content.size()).raw(content);
}

void putBegin(Bytes& stream, int kind)
{
    put(stream, Begin, Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
}

/// The mark of two-byte characters, and the characters.
QByteArray wide(QStringView text)
{
    // The length is left to the caller, as its field has one byte for font and sheet names but two
    // for number formats and texts.
    Bytes bytes;
    bytes.u8(1);
    for (const QChar character : text)
        bytes.u16(character.unicode());
    return bytes;
}

QString freeSheetName(QString wanted, const std::vector<Page>& pages)
{
    for (const QChar forbidden : QStringView(u"\\/?*[]:'"))
        wanted.replace(forbidden, u'_');
    // Excel allows a sheet name 31 characters. Cutting to 25 below leaves room for a suffix up to
    // " (999)".
    QString name = wanted.left(31);
    const auto taken = [&](const Page& page) { return page.name.compare(name, Qt::CaseInsensitive) == 0; };
    for (int number = 2; std::ranges::any_of(pages, taken); ++number)
        name = wanted.left(25) + " (" + QString::number(number) + ")";
    return name;
}

std::vector<Page> pagesOf(const Book& book)
{
    std::vector<Page> pages;
    // The test for 0 gives even an empty sheet its page. With one head row, 65536 rows fill one
    // page and 65537 need two. The head must be shorter than a page, or the loop would not
    // advance.
    for (const Sheet& sheet : book.sheets)
        for (int skipped = 0; skipped == 0 || skipped + sheet.headRows < std::ssize(sheet.rows);
             skipped += rowsPerSheet - sheet.headRows)
            pages.push_back({sheet, freeSheetName(sheet.name, pages), skipped});
    return pages;
}

void putFont(Bytes& stream, const CellStyle& style)
{
    constexpr int centralEuropean = 238;
    Bytes font;
    // The height is in twentieths of a point: size 11 is written as 220.
    font.u16(style.fontSize * 20).u16(0).u16(0x7FFF).u16(style.bold ? 700 : 400).u32(0).u8(centralEuropean).u8(0);
    put(stream, Font, font.u8(style.fontName.size()).raw(wide(style.fontName)));
}

void putCellFormat(Bytes& stream, int font, int numberFormat, bool isStyle)
{
    put(stream, CellFormat,
        Bytes()
            .u16(font)
            .u16(numberFormat)
            .u16(isStyle ? 0xFFF5 : 0x0001)
            .u8(0x20)
            .u16(0)
            .u8(isStyle ? 0 : 0x0C)
            .zeros(8)
            .u16(0x20C0));
}

void putStyles(Bytes& stream, const std::vector<CellStyle>& styles)
{
    // These four fonts are numbers 0 to 3. As 4 is passed over, the next font in the stream, that
    // of the first style, is number 5.
    for (int font = 1; font < firstOwnFont; ++font)
        putFont(stream, {});
    for (const CellStyle& style : styles)
        putFont(stream, style);

    // The built-in date formats are shown in the manner of the reader's country.
    QHash<QString, int> formats{{"", 0}, {"m/d/yyyy", 14}, {"m/d/yyyy h:mm", 22}};
    // Styles with the same format share one number. The first format that is not in the table gets
    // 164, the next new one 165.
    for (int next = firstOwnNumberFormat; const CellStyle& style : styles) {
        if (!formats.contains(style.format)) {
            put(stream, NumberFormat, Bytes().u16(next).u16(style.format.size()).raw(wide(style.format)));
            formats[style.format] = next++;
        }
    }

    // Numbers 0 to 14 are style records, and 15 is the plain cell format that columns use.
    for (int index = 0; index <= defaultCellFormat; ++index)
        putCellFormat(stream, 0, 0, index < defaultCellFormat);
    // One format for each style, even for equal ones: putCells relies on style n having cell
    // format 16 + n.
    for (int font = firstOwnFont; const CellStyle& style : styles)
        putCellFormat(stream, font++, formats[style.format], false);
    put(stream, Style, Bytes().u16(0x8000).u8(0).u8(0xFF));
}

/// A text may be split between records, but only after its first character.
void putSharedTexts(Bytes& stream, const QStringList& texts, qint64 uses)
{
    Record type = SharedTexts;
    Bytes record;
    record.u32(uses).u32(texts.size());
    // The first call writes a SharedTexts record and later ones a Continue; each leaves the record
    // empty for what follows.
    const auto flush = [&] { put(stream, std::exchange(type, Continue), std::exchange(record, {})); };
    for (QStringView rest : texts) {
        // Seven bytes hold the length, the mark and a surrogate pair, so at least one whole
        // character follows the length in the same record.
        if (record.size() + 7 > longestRecord)
            flush();
        record.u16(rest.size());
        while (!rest.isEmpty()) {
            // Each part starts with its own mark, hence the 1. An empty record takes 4111
            // characters: 8223 bytes.
            qsizetype count = std::min<qsizetype>(rest.size(), (longestRecord - record.size() - 1) / 2);
            // If the cut would fall inside a surrogate pair, its first half moves to the next
            // record too.
            count -= count < rest.size() && rest[count].isLowSurrogate();
            record.raw(wide(rest.first(count)));
            rest = rest.sliced(count);
            if (!rest.isEmpty())
                flush();
        }
    }
    // Also writes the two counts when there are no texts at all.
    flush();
}

/// Gives the number of text cells.
qint64 putCells(Bytes& stream, const Page& page)
{
    qint64 texts = 0;
    for (int row = 0; row < page.size(); ++row) {
        for (int column = 0; const Cell& cell : page.row(row)) {
            const int format = defaultCellFormat + 1 + cell.style;
            // The sizes 14 and 10 cover the fields after them: row, column and format take six
            // bytes, the number eight or the text's place four.
            if (cell.kind == Cell::Kind::Number)
                stream.u16(NumberCell).u16(14).u16(row).u16(column).u16(format).u64(std::bit_cast<qint64>(cell.number));
            else if (cell.kind == Cell::Kind::Text)
                stream.u16(TextCell).u16(10).u16(row).u16(column).u16(format).u32(cell.text);
            texts += cell.kind == Cell::Kind::Text;
            // An empty cell writes no record but still takes its column, so the cells after it
            // stay in place.
            ++column;
        }
    }
    return texts;
}

void putColumns(Bytes& stream, const Page& page)
{
    const std::vector<int>& widths = page.sheet.widths;
    // Widths are stored in 1/256 of a character. The cap of 255 keeps the product, at most 65280,
    // within 16 bits.
    for (int column = 0; column < std::ssize(widths); ++column)
        if (widths[column] > 0)
            put(stream, ColumnInfo,
                Bytes().u16(column).u16(column).u16(std::min(widths[column], 255) * 256).u16(defaultCellFormat).u32(0));
    // Both ranges run from 0 to one past the last. The column count comes from the widths, not
    // from the rows.
    put(stream, Dimensions, Bytes().u32(0).u32(page.size()).u16(0).u16(std::ssize(widths)).u16(0));
}

void putWindow(Bytes& stream, int frozenRows, bool selected)
{
    // The flags for frozen rows and the Pane record below belong together: both depend on
    // frozenRows.
    const int flags = 0x00B6 | (frozenRows > 0 ? 0x0108 : 0) | (selected ? 0x0600 : 0);
    put(stream, SheetWindow, Bytes().u16(flags).u32(0).u32(0x40).zeros(8));
    if (frozenRows > 0)
        put(stream, Pane, Bytes().u16(0).u16(frozenRows).u16(frozenRows).u16(0).u16(2));
}

} // namespace

QByteArray streamOf(const Book& book)
{
    const std::vector<Page> pages = pagesOf(book);
    Bytes sheets;
    std::vector<qint64> sheetStarts;
    qint64 textCells = 0;
    for (const Page& page : pages) {
        // Counted from the start of this buffer, as the length of the globals is not known yet.
        sheetStarts.push_back(sheets.size());
        putBegin(sheets, 0x0010);
        putColumns(sheets, page);
        textCells += putCells(sheets, page);
        putWindow(sheets, page.sheet.headRows, &page == &pages.front());
        put(sheets, End);
    }

    Bytes stream;
    putBegin(stream, 0x0005);
    put(stream, CodePage, Bytes().u16(1200));
    put(stream, BookWindow, Bytes().u32(0).u16(16000).u16(9000).u16(0x38).u32(0).u16(1).u16(600));
    putStyles(stream, book.styles);
    std::vector<qint64> entries;
    for (const Page& page : pages) {
        // Skips the record's type and size, so that this is the place of the four zero bytes to be
        // filled in below.
        entries.push_back(stream.size() + 4);
        put(stream, SheetEntry, Bytes().u32(0).u16(0).u8(page.name.size()).raw(wide(page.name)));
    }
    putSharedTexts(stream, book.texts, textCells);
    put(stream, End);
    for (std::size_t index = 0; index < pages.size(); ++index)
        stream.replace(entries[index], 4, Bytes().u32(stream.size() + sheetStarts[index]));
    return stream.raw(sheets);
}

} // namespace obrix::formats::biff

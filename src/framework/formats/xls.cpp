/*
 * Collects cells, styles and texts in one biff::Book in memory and turns it into a file only at
 * save. A filled cell holds the place of its style, and of its text, in lists that all sheets
 * share. Filling works on the last sheet, so a sheet is done once the next is added.
 */
#include "framework/formats/xls.h"

#include "framework/formats/biff.h"
#include "framework/formats/compound_file.h"
#include "framework/values/errors.h"

#include <set>

namespace obrix::formats {
namespace {

// Caps only widths taken from content, which reach it at 47 characters: 47 * 5 / 4 + 2 = 60 in
// whole numbers.
constexpr int widestByContent = 60;

QString numberFormat(int decimals)
{
    // Two decimals give "#,##0.00" and five are cut to "#,##0.000".
    return decimals == 0 ? "#0" : "#,##0." + QString(std::min(decimals, 3), u'0');
}

QString formatOf(const Value& value)
{
    if (value.is<Decimal>())
        return numberFormat(value.toNumber().decimals());
    if (value.is<Period>())
        return R"(0000\/00)";
    return value.is<QDate>() ? "m/d/yyyy" : value.is<QDateTime>() ? "m/d/yyyy h:mm" : "";
}

/// No value for what is written as text, which includes a date before the spreadsheet's calendar begins.
std::optional<double> cellNumberOf(const Value& value)
{
    if (value.is<Decimal>() || value.is<Period>())
        return value.toNumber().toString(value.toNumber().decimals(), u'.').toDouble();
    if (!value.is<QDate>() && !value.is<QDateTime>())
        return std::nullopt;
    // 31 December 1899 is day 1 and 1 March 1900 day 61; noon adds 0.5. An invalid date counts 0
    // days and so gives no number.
    const qint64 day = QDate(1899, 12, 30).daysTo(value.toDate());
    const int time = value.is<QDate>() ? 0 : value.toDateTime().time().msecsSinceStartOfDay();
    return day > 0 ? std::optional(static_cast<double>(day) + time / 86'400'000.0) : std::nullopt;
}

template <class T>
T& grownTo(std::vector<T>& items, int number)
{
    // Never shrinks. The reference lasts until the same vector grows again.
    if (std::ssize(items) < number)
        items.resize(number);
    return items[number - 1];
}

} // namespace

struct Workbook::State {
    biff::Book book{.sheets = {{"List1"}}};
    QHash<QString, quint32> textPlaces;
    /// Of the current sheet.
    std::set<int> fixedColumns;
    bool sheetIsNamed = false;

    biff::Sheet& sheet() { return book.sheets.back(); }

    int& width(int column)
    {
        ensure(column >= 1 && column <= biff::mostColumns, "a sheet has at most 256 columns");
        return grownTo(sheet().widths, column);
    }

    quint16 placeOf(const CellStyle& style)
    {
        // For a style not found this is the old size, which becomes its index once it is appended.
        const auto place = std::ranges::find(book.styles, style) - book.styles.begin();
        if (place == std::ssize(book.styles))
            book.styles.push_back(style);
        return static_cast<quint16>(place);
    }

    quint32 placeOf(const QString& text)
    {
        if (const auto known = textPlaces.constFind(text); known != textPlaces.cend())
            return *known;
        // Only the stored text is cut; the full one stays the key.
        book.texts << text.left(biff::longestText);
        return textPlaces[text] = static_cast<quint32>(book.texts.size() - 1);
    }
};

Workbook::Workbook() : state_(std::make_unique<State>()) {}
Workbook::~Workbook() = default;

void Workbook::addSheet(const QString& name, int headRows)
{
    ensure(!name.isEmpty() && headRows >= 0 && headRows < 1000, "a sheet has a name, and room under its heads");
    // The starting sheet goes only if no column was touched: set, even with an empty value, and
    // setWidth both grow widths.
    if (!std::exchange(state_->sheetIsNamed, true) && state_->sheet().widths.empty())
        state_->book.sheets.clear();
    state_->book.sheets.push_back({name, headRows});
    state_->fixedColumns.clear();
}

void Workbook::set(int row, int column, const Value& value, const CellStyle& style)
{
    ensure(row >= 1, "rows count from 1");
    // Comes first so that a bad column is refused before the rows grow. The reference stays good
    // because nothing below resizes widths.
    int& width = state_->width(column);
    biff::Cell& cell = grownTo(grownTo(state_->sheet().rows, row), column);
    const QString text = value.is<bool>() ? (value.toLogical() ? "PRAVDA" : "NEPRAVDA") : value.toString();
    cell = {};
    if (text.isEmpty())
        return;

    // The format is settled before placeOf, which compares it along with the rest of the style.
    CellStyle used = style;
    if (used.format.isEmpty())
        used.format = formatOf(value);
    if (const auto number = cellNumberOf(value))
        cell = {.kind = biff::Cell::Kind::Number, .style = state_->placeOf(used), .number = *number};
    else
        cell = {.kind = biff::Cell::Kind::Text, .style = state_->placeOf(used), .text = state_->placeOf(text)};

    // The quarter more is for separators of thousands and for capitals.
    if (!state_->fixedColumns.contains(column))
        width = std::max<int>(width, std::min<qsizetype>(text.size() * 5 / 4 + 2, widestByContent));
}

void Workbook::setWidth(int column, int width)
{
    state_->width(column) = width;
    // From here on set leaves this width alone, until addSheet clears the mark.
    state_->fixedColumns.insert(column);
}

void Workbook::save(const QString& path) const
{
    writeCompoundFile(path, "Workbook", biff::streamOf(state_->book));
}

void writeXls(const QString& path, const Dataset& rows, const XlsOptions& options)
{
    Workbook workbook;
    workbook.addSheet("List1", 1);
    // Field index and style. The position in this list gives the sheet's column, so a memo left
    // out leaves no gap.
    std::vector<std::pair<int, CellStyle>> columns;
    for (int index = 0; index < std::ssize(rows.fields()); ++index) {
        const Field& field = rows.fields()[index];
        if (field.type == FieldType::Memo && !options.withMemos)
            continue;
        const bool isPlainNumber = field.type == FieldType::Number && !field.period;
        columns.emplace_back(index, CellStyle{.format = isPlainNumber ? numberFormat(field.decimals) : "",
                                              .fontSize = options.fontSize});
        // Heads go by field index, so they count the memos left out too; a missing one falls back
        // to the field's name.
        workbook.set(1, static_cast<int>(columns.size()), options.heads.value(index, field.name),
                     {.bold = true, .fontSize = options.fontSize});
    }

    for (int row = 0; row < rows.size(); ++row) {
        options.progress(row + 1, rows.size());
        for (int column = 1; const auto& [field, style] : columns) {
            // Data row 0 lands in sheet row 2, under the heads.
            const Value value = rows.at(row, field);
            workbook.set(row + 2, column++, value.is<QDateTime>() && !options.withTimes ? value.toDate() : value,
                         style);
        }
    }
    workbook.save(path);
}

} // namespace obrix::formats

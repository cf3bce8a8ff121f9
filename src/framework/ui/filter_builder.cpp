/*
 * Turns the rows of the filter builder into a predicate and keeps such filters as favourites in
 * the table FILTR. `buildFilter` makes each row a clause of the grid filter and joins them, with
 * AND binding tighter than OR. A favourite holds its rows as text in fixed columns, which
 * `writeBuilderRows` writes and `readBuilderRows` cuts apart, so their layouts must change
 * together. Running a favourite builds the predicate anew from that text, not from the stored
 * formula.
 */
#include "framework/ui/filter_builder.h"

#include "framework/values/dates.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::ui {
namespace {

// Decides which operators a column offers and how the typed values are read.
enum class Kind { Logical, Range, Text };

Kind kindOf(const FilterDefinition& column)
{
    switch (column.source.field.type) {
    case FieldType::Logical:
        return Kind::Logical;
    case FieldType::Number:
    case FieldType::Date:
    case FieldType::DateTime:
        return Kind::Range;
    case FieldType::Text:
        return Kind::Text;
    // A memo cannot be filtered and falls out of the switch to the refusal.
    case FieldType::Memo:
        break;
    }
    throw Refusal("Neznámý typ položky - " + column.caption, Refusal::Style::Stop, "Varování");
}

/// Where the builder's operator stands in the grid filter's list of that type.
int lineOperator(Kind kind, const QString& op)
{
    // The words must match those of `builderOperators` exactly, since one that is not listed here
    // is refused. The same number can mean different things: 7 is "mezi" for a range but
    // "obsahuje" for a text.
    static const std::map<QString, int> logical{{"ANO", 1}, {"NE", 2}};
    static const std::map<QString, int> range{{"rovno", 1}, {"menší než", 3}, {"větší než", 5}, {"mezi", 7}};
    static const std::map<QString, int> text{{"rovno", 1}, {"obsahuje", 7}};
    const auto& ops = kind == Kind::Logical ? logical : kind == Kind::Range ? range : text;
    const auto found = ops.find(op);
    if (found == ops.end())
        throw Refusal("Neznámá podmínka - " + op, Refusal::Style::Stop, "Varování");
    return found->second;
}

// Called only for ranges, so whatever is not a number is a date or a date with time, and both are
// typed as a plain day. A blank text is 0 for a number and the null date otherwise.
Value typed(const FilterDefinition& column, const QString& text)
{
    if (column.source.field.type != FieldType::Number) {
        // A date that cannot be read would compare as no date, and so pass or fail every row.
        const QDate date = parseDate(text.trimmed());
        if (!date.isValid() && !text.trimmed().isEmpty())
            throw Refusal("Hodnota " + text.trimmed() + " není datum.", Refusal::Style::Stop, "Varování");
        return Value(date);
    }
    if (text.trimmed().isEmpty())
        return Value(Decimal(0));
    const auto number = Decimal::parse(text.trimmed());
    if (!number)
        throw Refusal("Hodnota " + text.trimmed() + " není číslo.", Refusal::Style::Stop, "Varování");
    return Value(*number);
}

RowPredicate term(const FilterDefinition& column, const BuilderRow& row)
{
    const Kind kind = kindOf(column);
    FilterLine line{.op = lineOperator(kind, row.op)};
    if (kind == Kind::Text) {
        line.lower = row.value1;
    } else if (kind == Kind::Range) {
        line.lower = typed(column, row.value1);
        // Only "mezi" reads the second value. For the others both bounds are the first one, so
        // whatever is left in `value2` has no effect.
        line.upper = line.op == FilterLine::seventhOperator ? typed(column, row.value2) : line.lower;
    }
    return filterClause(column, line);
}

// This text finds the column again in a saved favourite. A computed column has only its caption,
// so a new caption cuts it off from the favourites that use it.
QString expression(const FilterDefinition& column)
{
    return column.source.isDeclared() ? column.source.field.name.toLower() : column.caption;
}

// The reference points into `columns` and lives no longer than that vector.
const FilterDefinition& columnOf(const std::vector<FilterDefinition>& columns, const BuilderRow& row)
{
    if (row.column < 0 || row.column >= std::ssize(columns))
        throw Refusal("Neznámý sloupec filtru.", Refusal::Style::Stop, "Varování");
    return columns[row.column];
}

/// The column whose expression and caption a row holds as they were written, cut to their widths; where two share
/// the cut expression, the one with that caption too.
int columnWritten(const std::vector<FilterDefinition>& columns, const QString& field, const QString& caption)
{
    const auto written = [](const QString& text, int width) { return padRight(text, width).trimmed(); };
    int found = -1;
    for (int index = 0; index < std::ssize(columns); ++index) {
        if (written(expression(columns[index]), 20).compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // Expression and caption together settle it at once. Otherwise the first column with the
        // expression is taken, so a declared field is still found after its caption has changed.
        if (written(columns[index].caption, 30) == caption)
            return index;
        if (found < 0)
            found = index;
    }
    return found;
}

} // namespace

// The first operator is the one a new row starts with, and a saved row whose operator is not in
// this list is left out with a warning.
QStringList builderOperators(const FilterDefinition& column)
{
    switch (kindOf(column)) {
    case Kind::Logical:
        return {"ANO", "NE"};
    case Kind::Range:
        return {"rovno", "větší než", "menší než", "mezi"};
    case Kind::Text:
        break;
    }
    return {"rovno", "obsahuje"};
}

// The row stands for the first column: a number starts at "0", another range at today's date, and
// the rest without a value. Only the first row has no join.
BuilderRow newBuilderRow(const std::vector<FilterDefinition>& columns, bool first, QDate today)
{
    BuilderRow row{.join = first ? QString() : builderAnd};
    if (columns.empty())
        return row;
    const FilterDefinition& column = columns.front();
    row.op = builderOperators(column).front();
    if (column.source.field.type == FieldType::Number)
        row.value1 = row.value2 = "0";
    else if (column.hasRange())
        row.value1 = row.value2 = dateText(today);
    return row;
}

RowPredicate buildFilter(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows,
                         const std::optional<RowPredicate>& fixed)
{
    std::optional<RowPredicate> whole, group;
    for (const BuilderRow& row : rows) {
        const RowPredicate next = term(columnOf(columns, row), row);
        // For the rows a, AND b, OR c the group is "a AND b" when the OR comes; it moves to
        // `whole`, and c opens a new group, which gives (a AND b) OR c. The join of the first row
        // is not looked at, and any join but OR counts as AND.
        if (group && row.join == builderOr) {
            whole = whole ? joinedPredicates(*whole, FilterLine::Or, *group) : *group;
            group.reset();
        }
        group = group ? joinedPredicates(*group, FilterLine::And, next) : next;
    }
    // The last group is still open when the rows end.
    if (group)
        whole = whole ? joinedPredicates(*whole, FilterLine::Or, *group) : *group;
    RowPredicate result = whole.value_or(RowPredicate{});
    // The brackets go only into the two texts, so that they still read correctly when the fixed
    // condition is put in front with AND.
    if (whole && rows.size() > 1) {
        result.podm = "(" + result.podm + ")";
        result.podmp = "( " + result.podmp + " )";
    }
    return fixed ? joinedPredicates(*fixed, FilterLine::And, result) : result;
}

QString readableFilter(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows)
{
    QString text;
    for (const BuilderRow& row : rows) {
        QStringList parts{row.join, columnOf(columns, row).caption, row.op, row.value1};
        if (row.op == "mezi")
            parts << row.value2;
        // An empty join or value would otherwise leave a double blank. The rows "Popis",
        // "obsahuje", "nájem" read "Popis obsahuje nájem".
        parts.removeAll(QString());
        text += parts.join(u' ') + "  ";
    }
    return text.left(100);
}

QString writeBuilderRows(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows,
                         const QDateTime& saved)
{
    // This heading takes the first line of the memo, which the reader skips unread.
    QString memo =
        "** Oprava " + saved.date().toString("dd.MM.yyyy") + " čas " + saved.time().toString("HH:mm:ss") + "\r\n";
    for (const BuilderRow& row : rows) {
        const FilterDefinition& column = columnOf(columns, row);
        // The fields start at the positions 1, 12, 33, 64, 75 and 101, counted from 1, with one
        // blank between them. `readBuilderRows` cuts at the same numbers.
        memo += padRight(row.join, 10) + " " + padRight(expression(column), 20) + " " + padRight(column.caption, 30) +
                " " + padRight(row.op, 10) + " " + padRight(row.value1, 25) + " " +
                padRight(row.op == "mezi" ? row.value2 : QString(), 25) + "\r\n";
    }
    return memo;
}

ReadBuilderRows readBuilderRows(const std::vector<FilterDefinition>& columns, const QString& memo)
{
    ReadBuilderRows read;
    // Without the carriage returns, lines ended either way are split alike.
    const QStringList lines = QString(memo).remove(u'\r').split(u'\n');
    for (int at = 1; at < lines.size(); ++at) {
        const QString& line = lines[at];
        if (line.trimmed().isEmpty())
            continue;
        // Positions count from 1 but `mid` counts from 0. Past the end of a short line it gives an
        // empty text, so a missing second value is simply empty.
        const auto cut = [&](int from, int width) { return line.mid(from - 1, width).trimmed(); };
        BuilderRow row{.join = cut(1, 10), .op = cut(64, 10), .value1 = cut(75, 25), .value2 = cut(101, 25)};
        const QString field = cut(12, 20), caption = cut(33, 30);
        row.column = columnWritten(columns, field, caption);
        // A row that cannot be used is left out with a warning and reading goes on; the caller
        // decides whether the rest will do.
        if (row.column < 0) {
            read.warnings << "Sloupec " + caption + " není nabízen.";
            continue;
        }
        if (!builderOperators(columns[row.column]).contains(row.op)) {
            read.warnings << "Podmínka " + row.op + " sloupce " + caption + " není nabízena.";
            continue;
        }
        // The first row that is kept loses its join. When the first saved row was left out, the
        // second takes its place, and its AND or OR has nothing to join.
        if (read.rows.empty())
            row.join.clear();
        else if (row.join != builderAnd && row.join != builderOr) {
            read.warnings << "Spojení " + row.join + " není nabízeno.";
            continue;
        }
        read.rows.push_back(row);
    }
    return read;
}

bool FilterFavourites::exist(Station& station)
{
    return station.store.exists(station.workFolder(), "FILTR");
}

void FilterFavourites::create(Station& station)
{
    station.store.create(station.workFolder(), "FILTR", Filtr::structure().fields(), {});
    // The same call as in the constructor, so the built-in row is added in one way only.
    keepBuiltIn(Table<Filtr>(station.store.table({station.workFolder()}, "FILTR")));
}

void FilterFavourites::keepBuiltIn(Table<Filtr> table)
{
    // The table is made before its row is written; where that was cut short, the row comes now.
    const auto missing = [&] { return table.exists() && !table.find(Filtr::Ozn == QString(builtInMark)); };
    if (missing())
        table.transaction([&] {
            // Asked again inside the transaction, so that a row added since the first look is not
            // added twice.
            if (missing())
                table.append({.ozn = builtInMark, .naz = "Bez filtru", .hodnota = ".t."});
        });
}

// Only the first ten characters of the mark count: lists whose marks agree in these share their
// favourites.
FilterFavourites::FilterFavourites(Station& station, QString mark, std::vector<FilterDefinition> columns)
    : station_(station), table_(station.store.table({station.workFolder()}, "FILTR")), mark_(mark.trimmed().left(10)),
      columns_(std::move(columns))
{
    keepBuiltIn(table_);
}

// The built-in row is offered in each list, whatever its mark.
std::vector<Filtr> FilterFavourites::list() const
{
    return table_.where(Filtr::Ozn == mark_ || Filtr::Ozn == QString(builtInMark)).rows();
}

// All lists share one table, so a record number alone could reach another list's row. `save`,
// `remove`, `rows` and `run` all pass through this check.
Filtr FilterFavourites::read(RecordNumber recno) const
{
    Filtr row = table_.read(recno);
    if (row.ozn != mark_ && row.ozn != builtInMark)
        throw Refusal("Filtr patří jinému seznamu.", Refusal::Style::Stop, "Varování");
    return row;
}

void FilterFavourites::refuseBuiltIn(const Filtr& row, const char* what) const
{
    if (row.ozn == builtInMark)
        throw Refusal("Filtr\n" + row.naz + "\n" + what, Refusal::Style::Stop, "Informace");
}

Filtr FilterFavourites::saveAs(const QString& name, const std::vector<BuilderRow>& rows)
{
    Filtr saved;
    // The row is appended first because `save` needs its number. One transaction spans both steps,
    // as `save` can still refuse the rows, for instance over a date that cannot be read. The row
    // is read again at the end, since the appended copy lacks what `save` wrote.
    table_.transaction([&] {
        saved = table_.append({.ozn = mark_, .naz = name});
        save(saved.recno, name, rows);
        saved = table_.read(saved.recno);
    });
    return saved;
}

void FilterFavourites::save(RecordNumber recno, const QString& name, const std::vector<BuilderRow>& rows)
{
    // Formula and memo are made before the transaction, so rows that are refused stop the saving
    // before this method touches the table.
    const QString expression = buildFilter(columns_, rows).podm;
    const QString memo = writeBuilderRows(columns_, rows, station_.clock.now());
    table_.transaction([&] {
        refuseBuiltIn(read(recno), "nelze upravit.");
        table_.editExisting(recno, [&](Filtr& row) {
            row.ozn = mark_;
            row.naz = name;
            row.polozka = memo;
            row.hodnota = expression;
        });
    });
}

void FilterFavourites::remove(RecordNumber recno)
{
    table_.transaction([&] {
        // Checked in the same transaction as the removal, so that a built-in row or one of another
        // list is refused before anything is deleted.
        refuseBuiltIn(read(recno), "nelze smazat.");
        table_.AnyTable::remove(recno);
    });
}

// Unlike `run`, this hands the warnings back with the rows that could be read.
ReadBuilderRows FilterFavourites::rows(RecordNumber recno) const
{
    return readBuilderRows(columns_, read(recno).polozka);
}

RowPredicate FilterFavourites::run(RecordNumber recno, const std::optional<RowPredicate>& fixed) const
{
    const Filtr row = read(recno);
    // The built-in favourite adds no condition of its own: the fixed one alone applies, or else
    // every row passes.
    if (row.ozn == builtInMark)
        return fixed.value_or(RowPredicate{});
    // A row left out would widen the filter, so a favourite that names what is no longer offered does not run.
    const ReadBuilderRows read = readBuilderRows(columns_, row.polozka);
    if (!read.warnings.isEmpty())
        throw Refusal(read.warnings.join(u'\n'), Refusal::Style::Stop, "Varování");
    return buildFilter(columns_, read.rows, fixed);
}

} // namespace obrix::ui

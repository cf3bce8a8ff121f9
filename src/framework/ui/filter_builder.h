#pragma once

#include "framework/data/station.h"
#include "framework/ui/filter_builder.table.h"
#include "framework/ui/grid/filter_state.h"

namespace obrix::ui {

/// How a row of the builder is joined to the rows before it.
inline const QString builderAnd = "a zároveň", builderOr = "nebo";

/// One row of the filter builder: a column of the caller's, an operator of that column's type and its values as typed.
struct BuilderRow {
    /// Empty on the first row, else builderAnd or builderOr.
    QString join;
    /// Its place in the columns.
    int column = 0;
    QString op;
    QString value1, value2;

    bool operator==(const BuilderRow&) const = default;
};

/// "ANO", "NE" for a logical column; "rovno", "větší než", "menší než", "mezi" for numbers and dates; "rovno",
/// "obsahuje" for texts. Any other type is refused with "Neznámý typ položky - " + its caption.
QStringList builderOperators(const FilterDefinition& column);
/// The row that "Vložit za" adds: the first column and its first operator, 0 for a number and today for a date.
BuilderRow newBuilderRow(const std::vector<FilterDefinition>& columns, bool first, QDate today);

/// The rows' condition, AND binding tighter than OR, and with `fixed` holding as well as the whole of it. A value that
/// is no number for a number column is refused with "Hodnota " + it + " není číslo.", one that is no day.month.year
/// for a date column with "Hodnota " + it + " není datum.".
RowPredicate buildFilter(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows,
                         const std::optional<RowPredicate>& fixed = std::nullopt);
/// The rows as a person reads them, cut to 100 characters: the proposed name of a new favourite.
QString readableFilter(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows);

/// The memo of a favourite: the time of saving, then each row in fixed columns.
QString writeBuilderRows(const std::vector<FilterDefinition>& columns, const std::vector<BuilderRow>& rows,
                         const QDateTime& saved);
struct ReadBuilderRows {
    std::vector<BuilderRow> rows;
    /// One for each row that names a column, operator or join that is not offered; such rows are left out.
    QStringList warnings;
};
ReadBuilderRows readBuilderRows(const std::vector<FilterDefinition>& columns, const QString& memo);

/// The favourites of one caller, in the table FILTR of the station's work folder, with the built-in row "Bez filtru",
/// which runs as every row passing and is neither changed nor deleted.
class FilterFavourites {
public:
    static constexpr auto builtInMark = "bez filtru";

    /// When there is none, the builder asks "Databáze filtr neexistuje, chcete vytvořit novou ?" and create() makes it.
    static bool exist(Station& station);
    static void create(Station& station);

    FilterFavourites(Station& station, QString mark, std::vector<FilterDefinition> columns);

    /// The caller's favourites and the built-in row, in record order.
    std::vector<Filtr> list() const;
    /// Appends a favourite and gives it.
    Filtr saveAs(const QString& name, const std::vector<BuilderRow>& rows);
    /// Writes the rows, name and mark into that favourite; refuses the built-in row.
    void save(RecordNumber recno, const QString& name, const std::vector<BuilderRow>& rows);
    /// Refuses the built-in row with "Filtr\rBez filtru\rnelze smazat.".
    void remove(RecordNumber recno);
    ReadBuilderRows rows(RecordNumber recno) const;
    /// The favourite's condition, built again from its saved rows; the built-in row lets every row pass. A favourite
    /// with a row that is no longer offered is refused with the warnings that name it.
    RowPredicate run(RecordNumber recno, const std::optional<RowPredicate>& fixed = std::nullopt) const;

private:
    static void keepBuiltIn(Table<Filtr> table);
    Filtr read(RecordNumber recno) const;
    void refuseBuiltIn(const Filtr& row, const char* what) const;

    Station& station_;
    Table<Filtr> table_;
    QString mark_;
    std::vector<FilterDefinition> columns_;
};

} // namespace obrix::ui

#pragma once

#include "framework/store/any_table.h"
#include "framework/store/engine/connection.h"

#include <map>

// A database holds the catalogue `_tables`, with the field list and the indexes of each table as text, and one SQL
// table for each, whose columns are `_recno`, `_deleted` and the fields.
namespace obrix::inline store::engine {

/// Where a table is to be reached at this moment.
struct Place {
    Connection& connection;
    std::string schema;
    QString name;

    std::string sql() const { return schema + '.' + quoted(name); }
};

/// A table's row of the catalogue. One without fields marks a dropped table, whose DBF file must not come back.
struct CatalogueEntry {
    QString fields;
    QString indexes;
};

/// The statements as SQLite keeps them in a file.
std::string catalogueDefinition();
std::string tableDefinition(const QString& name, const Fields& fields);

std::optional<CatalogueEntry> findEntry(const Place& place);
/// Every name in the catalogue, and whether that table is still there.
std::map<QString, bool> catalogueNames(Connection& connection, const std::string& schema);
/// One line for each field: name, type, width, decimals. P and F stand for a period and a path, as in .table files.
QString fieldsText(const Fields& fields);
/// Throws FileError when the text is damaged.
Fields parseFields(const QString& text, const QString& file);
std::vector<Index> parseIndexes(const QString& text);

std::string insertSql(const Place& place, const Fields& fields);
/// The columns that readRecord() expects: the record number, the deleted mark and the fields.
std::string recordColumns(const Fields& fields);
void readRecord(const Statement& statement, const Fields& fields, Record& record);

/// Makes the SQL table alone, and numbers its rows as they come.
void createAndFill(const Place& place, const Fields& fields, const RecordSource& rows);
/// These keep the catalogue too.
void writeTable(const Place& place, const Fields& fields, const std::vector<Index>& indexes, const RecordSource& rows);
void dropTable(const Place& place, bool leaveMark);
/// An index over a field that the table lacks is left out.
void replaceIndexes(const Place& place, const Fields& fields, const std::vector<Index>& indexes);
/// Whether replaceIndexes() would build the indexes that the table has: by the catalogue, and by SQLite's own list.
bool holdsIndexes(const Place& place, const Fields& fields, const std::vector<Index>& indexes);

} // namespace obrix::inline store::engine

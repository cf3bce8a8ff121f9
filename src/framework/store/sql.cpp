#include "framework/store/sql.h"

#include "framework/store/engine/opening.h"
#include "framework/store/engine/selection_sql.h"
#include "framework/store/engine/sql_functions.h"

#include <sqlite3.h>

namespace obrix::inline store {

using namespace engine;

namespace {

/// The one connection that can reach all the tables, and shows the running transaction's writes to them.
Connection& connectionFor(const std::vector<StoredTable*>& tables)
{
    Session& session = tables.front()->session();
    Folder* chosen = &tables.front()->folder();
    for (StoredTable* table : tables) {
        ensure(&table->session() == &session, "the tables of one statement are of one store");
        if (session.transaction.includes(table->folder()) || !chosen->hasDatabase())
            chosen = &table->folder();
    }
    Connection& connection = session.reader(*chosen);
    connection.tidyAttachments();
    return connection;
}

std::string declaredColumns(const Fields& stored, const Fields& declared)
{
    std::string sql = "_recno AS recno";
    for (const Field& field : declared) {
        const Operand operand = operandOf(stored, field);
        const bool rescaled = field.type == FieldType::Number && operand.field.decimals != field.decimals;
        sql += ", " + (rescaled ? conversionSql(operand.field, field) : operand.sql) + " AS " + quoted(field.name);
    }
    return sql;
}

} // namespace

Value SqlRow::value(int column, const Field& like) const
{
    ensure(column >= 0 && column < statement_.columnCount(), "a result has the column that is read");
    sqlite3_value* cell = statement_.cell(column);
    // That is also what SQLite makes of a product that overflows.
    ensure(sqlite3_value_type(cell) != SQLITE_FLOAT, "a result is exact");
    return decode(like, cell);
}

qint64 SqlRow::integer(int column) const
{
    return value(column, {.type = FieldType::Number}).to<qint64>();
}

QString SqlRow::text(int column) const
{
    return value(column, {}).toString();
}

void Sql::forEach(const std::function<void(const SqlRow&)>& visit) const
{
    run("", visit);
}

QString Sql::plan() const
{
    QStringList steps;
    run("EXPLAIN QUERY PLAN ", [&](const SqlRow& row) { steps << row.text(3); });
    return steps.join(u'\n');
}

void Sql::run(const char* prefix, const std::function<void(const SqlRow&)>& visit) const
{
    ensure(!sources_.empty(), "a statement reads a table");
    std::vector<StoredTable*> tables;
    for (const Source& source : sources_)
        tables.push_back(&source.table.opening_->opened());
    Connection& connection = connectionFor(tables);

    std::string sql = prefix;
    std::vector<Cell> values;
    for (std::size_t index = 0; index < sources_.size(); ++index) {
        const Source& source = sources_[index];
        const Place place = tables[index]->readingPlace(connection);
        const Fields& stored = tables[index]->fields();
        const SelectionSql rows(place.sql(), stored, source.selection);
        sql += (index == 0 ? "WITH " : ", ") + quoted(source.name) + " AS NOT MATERIALIZED (" +
               rows.unordered(declaredColumns(stored, source.structure->fields())) + ")";
        values.insert(values.end(), rows.values().begin(), rows.values().end());
    }
    for (const Parameter& parameter : parameters_)
        values.push_back(encode(parameter.field, parameter.value));

    Statement statement(connection, sql + ' ' + select_, values);
    ensure(statement.onlyReads(), "SQL text never writes");
    while (statement.step())
        visit(SqlRow(statement));
}

} // namespace obrix::inline store

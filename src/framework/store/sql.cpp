/*
 * Puts a WITH clause in front of a SELECT, one part for each source table, so that the SELECT sees
 * the fields as declared rather than as stored. run() opens the tables, picks a connection that
 * reaches them all, builds the text for it and steps through the rows. forEachAtOnce() shares
 * statements out among threads, each with its own connection, and runs them one after another
 * where the tables or a writer do not allow that.
 */
#include "framework/store/sql.h"

#include "framework/store/engine/opening.h"
#include "framework/store/engine/selection_sql.h"
#include "framework/store/engine/sql_functions.h"

#include <sqlite3.h>

#include <thread>

namespace obrix::inline store {

using namespace engine;

namespace {

/// The one connection that can reach all the tables, and shows the running transaction's writes to them.
Connection& connectionFor(const std::vector<StoredTable*>& tables)
{
    Session& session = tables.front()->session();
    Folder* chosen = &tables.front()->folder();
    // A folder in the running transaction wins, and one without a database is passed over while
    // another is left.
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
    for (int at = 0; at < std::ssize(declared); ++at) {
        const Field& field = declared[at];
        const Operand operand = operandOf(stored, field, at);
        // A number stored with 3 decimals and declared with 2 goes through conversionSql(); with
        // equal decimals the operand is taken as it is.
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
    ensure(column >= 0 && column < statement_.columnCount(), "a result has the column that is read");
    sqlite3_value* cell = statement_.cell(column);
    // A null passes and reads as 0, such as a sum() over no rows.
    ensure(sqlite3_value_type(cell) != SQLITE_FLOAT, "a result is exact");
    // A number without decimals, as decode() reads it, without making a field and a value for it.
    return sqlite3_value_int64(cell);
}

QString SqlRow::text(int column) const
{
    return value(column, {}).toString();
}

Sql Sql::ofCheckedNames(const QString& select)
{
    auto text = std::make_shared<const QByteArray>(select.toUtf8());
    Sql sql("");
    // Taken before the move, which leaves the bytes where they are; madeSelect_ then keeps them
    // alive.
    sql.select_ = text->constData();
    sql.madeSelect_ = std::move(text);
    return sql;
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

struct Sql::Text {
    std::string sql;
    std::vector<Cell> values;
};

std::vector<StoredTable*> Sql::openedTables() const
{
    ensure(!sources_.empty(), "a statement reads a table");
    std::vector<StoredTable*> tables;
    for (const Source& source : sources_)
        tables.push_back(&source.table.opening_->opened());
    return tables;
}

Sql::Text Sql::textFor(Connection& connection, const std::vector<StoredTable*>& tables, const char* prefix) const
{
    Text text{prefix, {}};
    for (std::size_t index = 0; index < sources_.size(); ++index) {
        const Source& source = sources_[index];
        const Place place = tables[index]->readingPlace(connection);
        const Fields& stored = tables[index]->fields();
        const SelectionSql rows(place.sql(), stored, source.selection);
        // NOT MATERIALIZED lets SQLite merge the part into the SELECT and use the table's indexes,
        // rather than build the part's rows separately first.
        text.sql += (index == 0 ? "WITH " : ", ") + quoted(source.name) + " AS NOT MATERIALIZED (" +
                    rows.unordered(declaredColumns(stored, source.fields)) + ")";
        // Values follow the order of the text: two in the first selection, one in the second and
        // two parameters fill places 1 and 2, 3, then 4 and 5.
        text.values.insert(text.values.end(), rows.values().begin(), rows.values().end());
    }
    for (const Parameter& parameter : parameters_)
        text.values.push_back(encode(parameter.field, parameter.value));
    text.sql += ' ';
    text.sql += select_;
    return text;
}

void Sql::runText(Connection& connection, const Text& text, const std::function<void(const SqlRow&)>& visit)
{
    Statement statement(connection, text.sql, text.values);
    // Asked before the first step, so that a statement that writes is refused before it has done
    // anything.
    ensure(statement.onlyReads(), "SQL text never writes");
    while (statement.step())
        visit(SqlRow(statement));
}

void Sql::run(const char* prefix, const std::function<void(const SqlRow&)>& visit) const
{
    const std::vector<StoredTable*> tables = openedTables();
    Connection& connection = connectionFor(tables);
    runText(connection, textFor(connection, tables, prefix), visit);
}

namespace {

/// The connections that read beside the station's own: they never wait, and a scan has no use for a large cache.
const Settings sideReading{.patience = std::chrono::milliseconds(0), .syncsTemporaryFolders = false};

/// The folder that all the tables lie in, when the statements can read it side by side.
Folder* sideReadFolder(const std::vector<std::vector<StoredTable*>>& tables)
{
    Folder& folder = tables.front().front()->folder();
    Session& session = tables.front().front()->session();
    // Writes not yet committed are seen only through the transaction's own connection. A side
    // connection opens just the folder's database, so tables in a DBF file are ruled out below
    // too.
    if (!folder.hasDatabase() || session.transaction.includes(folder))
        return nullptr;
    for (const auto& ofStatement : tables)
        for (StoredTable* table : ofStatement)
            if (&table->folder() != &folder || &table->session() != &session || table->liesInDbf())
                return nullptr;
    return &folder;
}

} // namespace

// Rows of different statements may reach `visit` from several threads at once; those of one
// statement come in order from one thread. The visitor has to keep its results apart by index, or
// lock what it shares.
void Sql::forEachAtOnce(const std::vector<Sql>& statements, int threads,
                        const std::function<void(std::size_t, const SqlRow&)>& visit)
{
    const auto oneAfterAnother = [&] {
        for (std::size_t index = 0; index < statements.size(); ++index)
            statements[index].run("", [&](const SqlRow& row) { visit(index, row); });
    };
    // Five statements and 3 threads give 3; a thread number of 0 or less gives 1 and an empty list
    // gives 0, and both take the plain loop.
    const std::size_t count = std::min<std::size_t>(statements.size(), std::max(threads, 1));
    if (count < 2)
        return oneAfterAnother();
    std::vector<std::vector<StoredTable*>> tables;
    for (const Sql& statement : statements)
        tables.push_back(statement.openedTables());
    Folder* const folder = sideReadFolder(tables);
    if (!folder)
        return oneAfterAnother();

    // While the station's own connection reads, no other station can store anything, so all see the same moment. A
    // side connection that would have to wait for a writer gives up, and then the station reads alone.
    Connection& own = connectionFor(tables.front());
    const ReadLock moment(own, own.schemaOf(folder->databasePath()));
    // Declared before the read locks on them, so that the locks go first; the catch clears them in
    // the same order.
    std::vector<std::unique_ptr<Connection>> sides;
    std::vector<std::unique_ptr<ReadLock>> sideMoments;
    try {
        while (sides.size() + 1 < count) {
            Connection& side = *sides.emplace_back(
                std::make_unique<Connection>(folder->databasePath(), Connection::Mode::Own, sideReading));
            side.execute("PRAGMA cache_size = -2000");
            sideMoments.push_back(std::make_unique<ReadLock>(side, "main"));
        }
    } catch (const FileError&) {
        sideMoments.clear();
        sides.clear();
        return oneAfterAnother();
    }

    std::vector<Text> texts;
    // Must deal the statements out as `share` does, since a text is run on the connection it was
    // made for. With 5 statements and a count of 3, the own connection gets 0 and 3, the first
    // side 1 and 4, the second 2.
    for (std::size_t index = 0; index < statements.size(); ++index)
        texts.push_back(
            statements[index].textFor(index % count == 0 ? own : *sides[index % count - 1], tables[index], ""));
    std::vector<std::exception_ptr> failures(count);
    const auto share = [&](std::size_t thread) {
        try {
            Connection& connection = thread == 0 ? own : *sides[thread - 1];
            for (std::size_t index = thread; index < statements.size(); index += count)
                runText(connection, texts[index], [&](const SqlRow& row) { visit(index, row); });
        } catch (...) {
            // An exception that left a worker would end the program. Each thread writes only its
            // own slot, so no lock is needed.
            failures[thread] = std::current_exception();
        }
    };
    {
        // The end of this block joins the workers, so the failures are read only when all are
        // done.
        std::vector<std::jthread> workers;
        for (std::size_t thread = 1; thread < count; ++thread)
            workers.emplace_back(share, thread);
        share(0);
    }
    // The lowest thread number wins, not the earliest failure; the rest are dropped.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace obrix::inline store

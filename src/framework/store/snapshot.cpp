/*
 * Compares what a file says of itself with what the store would have written before it selects any
 * rows. The constructor checks the catalogue's own table, fields() rebuilds a table's definition
 * from its catalogue entry and demands the same text in the schema, and rows() goes through
 * fields() first. A mismatch ends in a FileError. holdsHotJournal() stands apart and opens its own
 * connection.
 */
#include "framework/store/snapshot.h"

#include "framework/store/engine/schema.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace obrix::inline store {

using namespace engine;

struct Snapshot::State {
    explicit State(const QString& file) : connection(file, Connection::Mode::Foreign, settings) {}

    /// A view, a virtual table or a computed column would run the file's SQL when it is read.
    void requirePlain(const QString& name, const std::string& definition)
    {
        // The second step must find nothing: the name may belong to one object only, in whatever
        // case it is written.
        Statement objects(connection, "SELECT sql FROM sqlite_schema WHERE name = ? COLLATE NOCASE");
        objects.bind(name.toUtf8());
        if (!objects.step() || objects.text(0).toStdString() != definition || objects.step())
            damaged(name);
    }

    CatalogueEntry entry(const QString& table)
    {
        const auto found = findEntry({connection, "main", table.toUpper()});
        if (!found || found->fields.isEmpty())
            throw FileError(connection.path(), "neobsahuje tabulku " + table + ".");
        return *found;
    }

    [[noreturn]] void damaged(const QString& table) const
    {
        throw FileError(connection.path(), "tabulka " + table + " je poškozena.");
    }

    // Declared before the connection, which is built from it: members are initialised in this
    // order.
    Settings settings;
    Connection connection;
};

Snapshot::Snapshot(const QString& file) : state_(std::make_unique<State>(QFileInfo(file).absoluteFilePath()))
{
    state_->requirePlain("_tables", catalogueDefinition());
}

Snapshot::~Snapshot() = default;

bool holdsHotJournal(const QString& database)
{
    if (!QFileInfo(database + "-journal").isFile())
        return false;
    // A connection that may not write refuses, rather than rolls back, a journal that needs it.
    sqlite3* reader = nullptr;
    int code = sqlite3_open_v2(database.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        // Without extended codes the refusal would come as plain SQLITE_READONLY and the
        // comparison below would fail. The query is needed because opening alone does not look at
        // the journal.
        sqlite3_extended_result_codes(reader, 1);
        code = sqlite3_exec(reader, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(reader);
    return code == SQLITE_READONLY_ROLLBACK;
}

bool Snapshot::isSound() const
{
    Statement check(state_->connection, "PRAGMA quick_check(1)");
    return check.step() && check.text(0) == "ok";
}

QStringList Snapshot::tableNames() const
{
    QStringList names;
    for (const auto& [name, present] : catalogueNames(state_->connection, "main")) {
        // Names marked as not present are checked as well.
        if (!isBareFileName(name) || name != name.toUpper())
            state_->damaged(name);
        if (present)
            names << name;
    }
    return names;
}

Fields Snapshot::fields(const QString& table) const
{
    const Fields fields = parseFields(state_->entry(table).fields, state_->connection.path());
    state_->requirePlain(table.toUpper(), tableDefinition(table.toUpper(), fields));
    return fields;
}

std::vector<Index> Snapshot::indexes(const QString& table) const
{
    constexpr std::size_t mostIndexes = 64;
    const std::vector<Index> indexes = parseIndexes(state_->entry(table).indexes);
    if (indexes.size() > mostIndexes)
        state_->damaged(table);
    return indexes;
}

RecordSource Snapshot::rows(const QString& table) const
{
    // The fields are read and checked here, once, and not when the rows are visited.
    return [&state = *state_, table, fields = fields(table)](const RecordVisitor& visit) {
        // NOT INDEXED keeps SQLite from reading through an index of the file, which could change
        // the order. Record numbers must be above 0 and rise: after 1, 2, 5 another 5 is damage.
        Statement rows(state.connection,
                       "SELECT " + recordColumns(fields) + " FROM " + quoted(table.toUpper()) + " NOT INDEXED");
        Record record;
        for (RecordNumber previous = 0; rows.step(); previous = record.recno) {
            readRecord(rows, fields, record);
            // Pages that lead back into each other would give rows without end.
            if (record.recno <= previous)
                state.damaged(table);
            visit(record);
        }
    };
}

} // namespace obrix::inline store

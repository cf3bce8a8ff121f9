/*
 * Carries out one station's work on whole tables and folders: it lists, makes, replaces, rebuilds,
 * indexes, locks and copies them. The public methods go through one Session, which turns a path
 * into a folder and a name into a stored table, and which holds the settings and the transaction.
 * Changes to an existing table's definition pass through redefine(), which opens the transaction
 * and takes the table exclusively before it hands the change a Place to write to. The other
 * functions at the top serve rebuild() and snapshot().
 */
#include "framework/store/store.h"

#include "framework/store/engine/draft.h"
#include "framework/store/engine/opening.h"
#include "framework/store/engine/refusals.h"

#include <QDir>
#include <sqlite3.h>

namespace obrix::inline store {

using namespace engine;

namespace {

/// Changes what a table is, in a transaction during which no other station has it open.
void redefine(StoredTable& table, const std::function<void(const Place&)>& change)
{
    Transaction& transaction = table.session().transaction;
    table.session().noticeReplacement(table.folder());
    transaction.run([&] {
        const Place place = table.joinedPlace();
        Lock alone = table.locks().openExclusively();
        if (!alone)
            throw cannotOpen(table.name());
        // The transaction must own the lock. Left to this block, it would be released before the
        // commit, and another station could open the table while its new definition is not yet
        // stored.
        transaction.holdToEnd(std::move(alone));
        // Forgotten twice: before the change, so that it works from what is stored now that no
        // other station can alter it, and after it, because what was learnt meanwhile describes
        // the former table.
        table.forget();
        change(place);
        table.forget();
    });
}

/// The listed rows of a table with the fields `from`, as rows with the fields `to`.
RecordSource carriedOver(const Place& place, const Fields& from, const Fields& to, std::span<const RecordNumber> rows)
{
    // `from` and `to` are held by reference and `rows` is only a span, so all three must outlive
    // the returned source. A number listed twice gives two rows.
    return [place, &from, &to, rows](const RecordVisitor& visit) {
        std::vector<int> sources;
        // For each new field, its position among the old ones, negative where there is none. From
        // fields A, B to fields B, C this gives 1, -1: B takes the old value, fitted to its new
        // declaration, and C stays blank.
        for (const Field& field : to)
            sources.push_back(indexOf(from, field.name));
        Statement stored(place.connection,
                         "SELECT " + recordColumns(from) + " FROM " + place.sql() + " WHERE _recno = ?");
        Record old, row{.values = std::vector<Value>(to.size())};
        for (const RecordNumber recno : rows) {
            stored.bind(recno);
            ensure(stored.step(), "a row to be carried over exists");
            readRecord(stored, from, old);
            // One statement serves all rows, and SQLite refuses to bind a statement that has been
            // stepped but not reset.
            stored.reset();
            row.deleted = old.deleted;
            for (std::size_t field = 0; field < to.size(); ++field)
                row.values[field] = sources[field] < 0 ? Value() : to[field].fitted(old.values[sources[field]]);
            visit(row);
        }
    };
}

// Copies in steps so that progress can be told between them: 5000 pages are reported as 2048, 4096
// and 5000 of 5000. A busy or locked database is not tried again but ends the copy with an error.
void copyPages(Connection& source, Connection& target, const Progress& progress)
{
    constexpr int pagesPerStep = 2048;
    const std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)> backup(
        sqlite3_backup_init(target.handle(), "main", source.handle(), "main"), sqlite3_backup_finish);
    // SQLite leaves the reason for a failed start in the target connection, not in the source.
    if (!backup)
        target.fail(SQLITE_ERROR);
    for (int code = SQLITE_OK; code != SQLITE_DONE;) {
        code = sqlite3_backup_step(backup.get(), pagesPerStep);
        if (code != SQLITE_OK && code != SQLITE_DONE)
            throw FileError(target.path(), "nelze do něj zkopírovat " + source.path() + ": " + reasonOf(code) + ".",
                            QString::fromUtf8(sqlite3_errstr(code)));
        const int pages = sqlite3_backup_pagecount(backup.get());
        progress(pages - sqlite3_backup_remaining(backup.get()), pages);
    }
}

/// Pages are copied unread, and a damaged copy must not take the place of a sound backup.
void checkCopy(Connection& copy, const QString& source)
{
    // The argument ends the check at the first problem found. The error names the source, since
    // that is the file a person can do something about.
    Statement check(copy, "PRAGMA quick_check(1)");
    if (!check.step() || check.text(0) != "ok")
        throw DamagedDatabase(source, "databáze je poškozena.", check.text(0).simplified());
}

} // namespace

Store::Store() : session_(std::make_unique<Session>()) {}

Store::~Store() = default;

void Store::setPatience(Patience patience)
{
    session_->settings.patience = patience;
}

void Store::skipDiskSyncInTemporaryFolders()
{
    session_->disconnect();
    session_->settings.syncsTemporaryFolders = false;
}

AnyTable Store::table(const QStringList& folders, const QString& name, Access access)
{
    return AnyTable(std::make_shared<AnyTable::Opening>(*session_, openingFailed, folders, name.toUpper(), access));
}

StoredTable& Store::stored(const QString& folder, const QString& name)
{
    return session_->table(session_->folder(folder), name);
}

bool Store::exists(const QString& folder, const QString& name)
{
    return stored(folder, name).exists();
}

QStringList Store::tableNames(const QString& path)
{
    Folder& folder = session_->folder(path);
    session_->noticeReplacement(folder);
    std::map<QString, bool> known;
    if (folder.hasDatabase()) {
        Connection& connection = session_->reader(folder);
        known = catalogueNames(connection, connection.schemaOf(folder.databasePath()));
    }
    // emplace() leaves a name that the catalogue already has as it is. With A present and B absent
    // in the catalogue, and DBF files B and C, the result is A and C: the file does not bring B
    // back.
    for (const QString& name : folder.dbfTables())
        known.emplace(name, true);

    QStringList names;
    for (const auto& [name, present] : known)
        if (present)
            names << name;
    return names;
}

void Store::create(const QString& folder, const QString& name, const Fields& fields, const std::vector<Index>& indexes)
{
    QDir().mkpath(session_->folder(folder).path());
    StoredTable& table = stored(folder, name);
    if (table.exists())
        return;
    session_->transaction.run([&] {
        const Place place = table.joinedPlace();
        // Another station may have been quicker.
        if (!table.exists())
            writeTable(place, fields, indexes, {});
        // Needed whichever station made the table, since this one has just looked and found none.
        table.forget();
    });
}

void Store::replace(const QString& folder, const QString& name, const Fields& fields, const std::vector<Index>& indexes,
                    const RecordSource& rows)
{
    redefine(stored(folder, name), [&](const Place& place) {
        dropTable(place, false);
        writeTable(place, fields, indexes, rows);
    });
}

void Store::drop(const QString& folder, const QString& name)
{
    StoredTable& table = stored(folder, name);
    if (table.exists())
        redefine(table, [&](const Place& place) { dropTable(place, !table.folder().dbfPath(table.name()).isEmpty()); });
}

void Store::rebuild(const QString& folder, const QString& name, const Fields& fields,
                    std::span<const RecordNumber> rows)
{
    StoredTable& table = stored(folder, name);
    redefine(table, [&](const Place& place) {
        // Called for its effect, not for the place it returns: the catalogue entry read below must
        // exist by then.
        table.writingPlace();
        const Fields& oldFields = table.fields();
        // Read before the next line removes the indexes, to be built again on the new table.
        const std::vector<Index> indexes = parseIndexes(findEntry(place).value().indexes);
        // In SQLite indexes follow a renamed table and their names are unique within a database,
        // so they must go before the new table can have indexes of the same names.
        replaceIndexes(place, oldFields, {});

        const Place old{place.connection, place.schema, "_old"};
        place.connection.execute("ALTER TABLE " + place.sql() + " RENAME TO " + quoted(old.name));
        // Reads from the renamed table while it writes the new one under the original name, so the
        // old one can be dropped only afterwards.
        writeTable(place, fields, indexes, carriedOver(old, oldFields, fields, rows));
        dropTable(old, false);
    });
}

void Store::upgradeIndexes(const QString& folder, const QString& name, const std::vector<Index>& indexes)
{
    StoredTable& table = stored(folder, name);
    if (!table.exists() || table.liesInDbf())
        return;
    {
        // The block ends the read lock before redefine() begins a transaction. Where the indexes
        // already match, no exclusive lock is asked for, so other stations may keep the table
        // open.
        const Place place = table.readingPlace();
        const ReadLock moment(place.connection, place.schema);
        if (holdsIndexes(place, table.fields(), indexes))
            return;
    }
    redefine(table, [&](const Place& place) {
        table.writingPlace();
        replaceIndexes(place, table.fields(), indexes);
    });
}

void Store::reindex(const QString& folder, const QString& name, const std::vector<Index>& indexes)
{
    StoredTable& table = stored(folder, name);
    // The indexes of a table without a row, deleted or not, are as freshly built where they are those asked for.
    if (table.exists() && !table.liesInDbf()) {
        const Place place = table.readingPlace();
        const ReadLock moment(place.connection, place.schema);
        if (!Statement(place.connection, "SELECT 1 FROM " + place.sql() + " LIMIT 1").step() &&
            holdsIndexes(place, table.fields(), indexes))
            return;
    }
    redefine(table, [&](const Place& place) {
        table.writingPlace();
        replaceIndexes(place, table.fields(), indexes);
    });
}

Lock Store::exclusive(const QString& folder)
{
    // Shared with the returned handle, whose release clears the list. When a table is refused, the
    // exception drops the list and with it the locks already taken.
    auto held = std::make_shared<std::vector<Lock>>();
    for (const QString& name : tableNames(folder))
        if (!held->emplace_back(stored(folder, name).locks().openExclusively()))
            throw cannotOpen(name);
    return Lock([held] { held->clear(); });
}

void Store::transaction(const QStringList& paths, const std::function<void()>& action)
{
    std::vector<Folder*> folders;
    for (const QString& path : paths) {
        Folder& folder = session_->folder(path);
        session_->noticeReplacement(folder);
        // Any other folder joins, or fails, at its first write.
        if (folder.hasDatabase() && !folder.connection().isReadOnly())
            folders.push_back(&folder);
    }
    session_->transaction.run([&] {
        // Joins before `action` runs, so that what it reads first is already guarded from other
        // stations' writes.
        session_->transaction.join(folders);
        action();
    });
}

void Store::reading(const QString& path, const std::function<void()>& action)
{
    Folder& folder = session_->folder(path);
    session_->noticeReplacement(folder);
    // Declared out here to last until `action` ends. It stays empty without a database, and inside
    // a transaction that already includes the folder.
    std::optional<ReadLock> moment;
    if (folder.hasDatabase() && !session_->transaction.includes(folder))
        moment.emplace(session_->reader(folder), "main");
    action();
}

void Store::atOnce(const std::function<void()>& action)
{
    session_->atOnce(action);
}

void Store::afterTransaction(std::function<void()> action)
{
    session_->transaction.afterwards(std::move(action));
}

Lock Store::checkBeforeCommit(const QString& folder, std::function<void()> check, QStringList unguarded)
{
    return session_->transaction.beforeCommit(session_->folder(folder), std::move(check), std::move(unguarded));
}

bool Store::isIdle() const
{
    return session_->isIdle();
}

void Store::snapshot(const QString& path, const QString& targetFile, const Progress& progress)
{
    Folder& folder = session_->folder(path);
    ensure(!session_->transaction.includes(folder), "a snapshot is taken outside a transaction");
    if (!QFileInfo(folder.path()).isDir())
        throw FileError(folder.databasePath(), "nebyl nalezen.");

    const QStringList names = tableNames(path);
    Draft draft(targetFile, session_->settings);
    Connection& copy = draft.connection();
    if (folder.hasDatabase()) {
        // The pages are copied in many steps, and reading() keeps them all to one moment.
        reading(path, [&] { copyPages(folder.connection(), copy, progress); });
        checkCopy(copy, folder.databasePath());
    } else {
        // With no pages to copy, the lookups below still need a catalogue, even an empty one.
        copy.execute(catalogueDefinition());
    }

    copy.execute("BEGIN");
    // Tables with an entry came over with the pages. If A lies in the database and B only in a DBF
    // file, just B is taken in here.
    for (const QString& name : names)
        if (const Place place{copy, "main", name}; !findEntry(place))
            DbfTable(folder.dbfPath(name)).takeIn(place);
    copy.execute("COMMIT");
    // Comes last, so that a failed copy, check or takeover of a DBF file never gets this far.
    draft.replaceTarget();
}

} // namespace obrix::inline store

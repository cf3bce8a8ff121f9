#pragma once

#include "framework/store/table.h"
#include "framework/values/progress.h"

namespace obrix::inline store {

namespace engine {
class Session;
class StoredTable;
} // namespace engine

/// One station's way into the data folders, each of which keeps its tables in one SQLite file. Two stores in one
/// process meet each other as two stations do. A store must outlive its tables and locks.
class Store {
public:
    static constexpr const char* databaseFileName = "obrix.db";
    /// Has no content, and belongs in no backup.
    static constexpr const char* lockFileName = "obrix.lock";

    Store();
    ~Store();

    /// How long a database that another station is using is waited for; two minutes unless set.
    void setPatience(Patience patience);
    /// For tests. Commits no longer wait for the disk, but only under the system's temporary folder, so real books
    /// are safe from it. They stay atomic in each folder when the process is killed.
    void skipDiskSyncInTemporaryFolders();

    /// The table of that name in the first of the folders that has it. Nothing happens until it is used; when it then
    /// cannot be opened, `openingFailed` is told why and a Refusal is thrown.
    AnyTable table(const QStringList& folders, const QString& name, Access access = Access::Shared);
    std::function<void(const QString& reason)> openingFailed;

    /// These two never create or change anything.
    bool exists(const QString& folder, const QString& name);
    QStringList tableNames(const QString& folder);

    /// Makes an empty table, and the folder and its database when they are missing. A table that exists is kept.
    void create(const QString& folder, const QString& name, const Fields& fields,
                const std::vector<Index>& indexes = {});

    // The next five are all or nothing, and are refused while another station has the table open.

    /// Makes a table of those rows, in place of any that has the name.
    void replace(const QString& folder, const QString& name, const Fields& fields, const std::vector<Index>& indexes,
                 const RecordSource& rows);
    void drop(const QString& folder, const QString& name);
    /// Gives a table other fields, carrying over by name the rows listed, in that order.
    void rebuild(const QString& folder, const QString& name, const Fields& fields, std::span<const RecordNumber> rows);
    /// Leaves the table with just these indexes, freshly built.
    void reindex(const QString& folder, const QString& name, const std::vector<Index>& indexes);
    /// The same where the table has other indexes than these, as one made by an older version may; else nothing.
    void upgradeIndexes(const QString& folder, const QString& name, const std::vector<Index>& indexes);

    /// Holds every table of a folder as an exclusive opening does.
    Lock exclusive(const QString& folder);

    /// All writes of `action` are stored, or, when it throws, none is. Transactions nest. No other station writes to
    /// the folders named, of which the first should be the company's; any other joins at its first write.
    void transaction(const QStringList& folders, const std::function<void()>& action);
    /// All that `action` reads from the folder is of one moment.
    void reading(const QString& folder, const std::function<void()>& action);
    /// All that `action` reads is of one moment, as are the DBF files that it finds: for a few quick reads, such as the
    /// openings of a command's tables, which then take each folder's read lock and look at each folder only once.
    /// Nothing in `action` may wait for a person.
    void atOnce(const std::function<void()>& action);
    /// Runs `action` once no transaction is open, whether that was stored or rolled back: for log rows. A failure
    /// of an action that had to wait is only a warning.
    void afterTransaction(std::function<void()> action);
    /// Runs `check` inside every transaction that writes to the folder anything but the tables `unguarded`, last
    /// before it is stored, for as long as the handle lives: a check that throws rolls the transaction back. What it
    /// reads of the folder no other station can change before the transaction ends.
    Lock checkBeforeCommit(const QString& folder, std::function<void()> check, QStringList unguarded = {});
    /// No transaction or statement is open, so it is safe to wait for a person.
    bool isIdle() const;

    /// Writes a consistent copy of a folder's database, with the tables that lie there as DBF files. See Snapshot.
    void snapshot(const QString& folder, const QString& targetFile, const Progress& progress = {});

private:
    engine::StoredTable& stored(const QString& folder, const QString& name);

    std::unique_ptr<engine::Session> session_;
};

} // namespace obrix::inline store

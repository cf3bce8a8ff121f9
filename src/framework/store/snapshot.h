#pragma once

#include "framework/store/any_table.h"

namespace obrix::inline store {

/// Reads a database file that came from outside, such as the one in a backup. The file is never changed, and no SQL
/// that it holds is run: only plain tables, just as the store makes them, are read. All else is a FileError.
///
/// To restore a table: `store.replace(folder, name, snapshot.fields(name), snapshot.indexes(name),
/// snapshot.rows(name))`.
class Snapshot {
public:
    explicit Snapshot(const QString& file);
    ~Snapshot();

    /// Whether SQLite's quick check finds the file sound.
    bool isSound() const;
    QStringList tableNames() const;
    Fields fields(const QString& table) const;
    std::vector<Index> indexes(const QString& table) const;
    /// Every row in its order, the deleted ones too. For use while the snapshot lives.
    RecordSource rows(const QString& table) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Whether the database file has a journal that its next opening rolls back: a transaction that its writer left
/// undone, killed or cut off, and not one that a writer is running now. Reading the file to find out changes nothing.
bool holdsHotJournal(const QString& database);

} // namespace obrix::inline store

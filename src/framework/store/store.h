#pragma once

#include "framework/store/table.h"
#include "framework/values/progress.h"

#include <QStringList>

namespace obrix::inline store {

/// The fields of one stored index.
using Index = QStringList;

/// One station's way into the data folders, each of which keeps its tables in one SQLite file. Two stores in one
/// process meet each other as two stations do. A store must outlive its tables and locks.
class Store {
public:
    Store();
    ~Store();

    /// The table of that name in the first of the folders that has it. Nothing happens until it is used; when it then
    /// cannot be opened, `openingFailed` is told why and a Refusal is thrown.
    AnyTable table(const QStringList& folders, const QString& name, Access access = Access::Shared);
    std::function<void(const QString& reason)> openingFailed;

    /// These two never create or change anything.
    bool exists(const QString& folder, const QString& name);
    QStringList tableNames(const QString& folder);

    /// Makes an empty table, and the folder's database when there is none.
    void create(const QString& folder, const QString& name, const Fields& fields,
                const std::vector<Index>& indexes = {});
    void drop(const QString& folder, const QString& name);
    /// Gives a table other fields, carrying over by name the rows listed, in that order. All or nothing.
    void rebuild(const QString& folder, const QString& name, const Fields& fields, std::span<const RecordNumber> rows);
    /// Leaves the table with just these indexes, freshly built.
    void reindex(const QString& folder, const QString& name, const std::vector<Index>& indexes);

    /// All writes of `action` to these folders are stored, or, when it throws, none is. Transactions nest.
    void transaction(const QStringList& folders, const std::function<void()>& action);
    /// All that `action` reads from the folder is of one moment.
    void reading(const QString& folder, const std::function<void()>& action);
    /// Runs `action` once no transaction is open, whether that was stored or rolled back: for log rows.
    void afterTransaction(std::function<void()> action);
    /// No transaction or statement is open, so it is safe to wait for a person.
    bool isIdle() const;

    /// Writes a consistent copy of a folder's database.
    void snapshot(const QString& folder, const QString& targetFile, const Progress& progress = {});

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace obrix::inline store

#include "framework/store/engine/transaction.h"

#include "framework/values/errors.h"

#include <algorithm>
#include <utility>

namespace obrix::inline store::engine {

void Transaction::run(const std::function<void()>& action)
{
    if (isOpen())
        return runNested(action);
    depth_ = 1;
    try {
        action();
        commit();
    } catch (...) {
        undo({"ROLLBACK"});
        finish();
        throw;
    }
    finish();
}

void Transaction::runNested(const std::function<void()>& action)
{
    ensureAlive();
    if (connection_)
        connection_->execute("SAVEPOINT nested");
    ++depth_;
    try {
        action();
        ensureAlive();
        if (connection_)
            connection_->execute("RELEASE nested");
    } catch (...) {
        --depth_;
        undo({"ROLLBACK TO nested", "RELEASE nested"});
        throw;
    }
    --depth_;
}

void Transaction::join(std::vector<Folder*> folders, const QString& table)
{
    ensure(isOpen(), "a folder joins a running transaction");
    ensureAlive();
    for (const Folder* folder : folders)
        if (std::ranges::find(written_, std::pair(folder, table)) == written_.end())
            written_.emplace_back(folder, table);
    std::erase_if(folders, [&](const Folder* folder) { return includes(*folder); });
    if (folders.empty())
        return;
    if (!connection_) {
        // A folder that is being read can only be committed through the connection that reads it.
        const auto reading = std::ranges::find_if(folders, &Folder::isReading);
        Connection& connection = (reading != folders.end() ? *reading : folders.front())->connection();
        connection.tidyAttachments();
        for (const Folder* folder : folders)
            connection.schemaOf(folder->databasePath());
        begin(connection);
    }
    // Stations that take their folders in one order cannot wait for each other in a ring.
    std::ranges::sort(folders, {}, &Folder::path);
    for (Folder* folder : folders) {
        // BEGIN IMMEDIATE would take the write lock of every attached file. A write of nothing takes just this one.
        connection_->execute("DELETE FROM " + connection_->schemaOf(folder->databasePath()) + "._tables WHERE 0");
        folders_.push_back(folder);
    }
}

void Transaction::begin(Connection& connection)
{
    connection.execute("BEGIN");
    connection_ = &connection;
    for (int level = 1; level < depth_; ++level)
        connection.execute("SAVEPOINT nested");
}

bool Transaction::includes(const Folder& folder) const
{
    return std::ranges::find(folders_, &folder) != folders_.end();
}

void Transaction::commit()
{
    if (!connection_)
        return;
    ensureAlive();
    for (Folder* folder : folders_)
        ensure(!folder->isReading() || &folder->connection() == connection_,
               "a transaction names the folder that is being read around it");
    // Copied first, since a check that throws may end handles on its way out.
    std::vector<std::function<void()>> due;
    for (const Check& check : checks_)
        if (wroteOtherThan(check))
            due.push_back(check.run);
    for (const auto& check : due)
        check();
    ensureAlive();
    connection_->execute("COMMIT");
}

void Transaction::undo(std::initializer_list<const char*> statements) noexcept
{
    ++rollbacks_;
    try {
        if (connection_ && connection_->inTransaction())
            for (const char* statement : statements)
                connection_->execute(statement);
    } catch (const std::exception&) {
        // The caller is reporting the first failure. What is left of this transaction must never be stored.
        broken_ = true;
    }
}

/// SQLite rolls a whole transaction back by itself when the disk is full or fails. A caller that caught that error
/// must not go on, storing the rest of its work statement by statement.
void Transaction::ensureAlive() const
{
    if (connection_ && (broken_ || !connection_->inTransaction()))
        throw FileError(connection_->path(), "zápis byl po chybě zrušen.");
}

void Transaction::finish()
{
    depth_ = 0;
    connection_ = nullptr;
    broken_ = false;
    folders_.clear();
    written_.clear();
    locks_.clear();
    for (const auto& action : std::exchange(afterwards_, {})) {
        try {
            action();
        } catch (const std::exception& error) {
            // Thrown on, it would make a stored document look lost, or hide why it was not stored.
            qWarning("%s", error.what());
        }
    }
}

bool Transaction::wroteOtherThan(const Check& check) const
{
    return std::ranges::any_of(written_, [&](const auto& write) {
        return write.first == check.folder && (write.second.isEmpty() || !check.unguarded.contains(write.second));
    });
}

Lock Transaction::beforeCommit(const Folder& folder, std::function<void()> check, QStringList unguarded)
{
    const auto at = checks_.insert(checks_.end(), {&folder, std::move(check), std::move(unguarded)});
    return Lock([this, at] { checks_.erase(at); });
}

void Transaction::afterwards(std::function<void()> action)
{
    if (isOpen())
        afterwards_.push_back(std::move(action));
    else
        action();
}

} // namespace obrix::inline store::engine

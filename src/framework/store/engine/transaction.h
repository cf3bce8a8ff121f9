#pragma once

#include "framework/store/engine/folder.h"
#include "framework/store/lock.h"

#include <list>

namespace obrix::inline store::engine {

/// A station's running transaction. The first folder to join lends its connection; the databases of the others are
/// attached to that one, so SQLite commits them all or none.
class Transaction {
public:
    bool isOpen() const { return depth_ > 0; }
    /// Within another transaction, a failure undoes only what `action` did.
    void run(const std::function<void()>& action);
    /// Waits until no other station writes to these folders, and keeps it so to the end. The first one should be the
    /// one that all stations see: recovery from a crash needs a file that is written there.
    /// `table` names what is written, where it is one table: what a check may leave alone.
    void join(std::vector<Folder*> folders, const QString& table = {});
    bool includes(const Folder& folder) const;
    /// Null until a folder has joined.
    Connection* connection() const { return connection_; }

    void holdToEnd(Lock lock) { locks_.push_back(std::move(lock)); }
    void afterwards(std::function<void()> action);
    /// Runs `check` last in every transaction that wrote to the folder anything but the tables `unguarded`, for as
    /// long as the handle lives.
    Lock beforeCommit(const Folder& folder, std::function<void()> check, QStringList unguarded = {});
    /// Grows with every rollback, which may have undone a change of a table's fields.
    qint64 rollbacks() const { return rollbacks_; }

private:
    void runNested(const std::function<void()>& action);
    void begin(Connection& connection);
    void commit();
    void undo(std::initializer_list<const char*> statements) noexcept;
    void finish();
    void ensureAlive() const;

    int depth_ = 0;
    Connection* connection_ = nullptr;
    std::vector<Folder*> folders_;
    std::vector<Lock> locks_;
    std::vector<std::function<void()>> afterwards_;
    struct Check {
        const Folder* folder;
        std::function<void()> run;
        QStringList unguarded;
    };
    bool wroteOtherThan(const Check& check) const;
    /// What each folder had written, by its table; an empty name stands for writes of no one table.
    std::vector<std::pair<const Folder*, QString>> written_;
    std::list<Check> checks_;
    qint64 rollbacks_ = 0;
    bool broken_ = false;
};

} // namespace obrix::inline store::engine

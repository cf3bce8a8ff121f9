#pragma once

#include "framework/store/engine/transaction.h"

#include <map>

namespace obrix::inline store::engine {

class StoredTable;

/// All that one station has open: what lies behind a Store.
class Session {
public:
    Session();
    ~Session();

    Settings settings;
    Transaction transaction;

    /// Any spelling of a path gives the same object, or a station would stand in its own way.
    Folder& folder(const QString& path);
    StoredTable& table(Folder& folder, const QString& name);

    /// The connection through which the folder shows what the running transaction has written.
    Connection& reader(Folder& folder);
    /// Runs `action` as of one moment: each folder that it reads is held under one read lock to its end, unless a
    /// transaction is open, and looked at once for its database and DBF files. A few quick reads, such as the
    /// openings of a command's tables, so pay for all that once. Nothing in `action` may wait for a person.
    void atOnce(const std::function<void()>& action);
    /// Within atOnce(), a number for the read lock that holds the folder, which no other lock of the session gets;
    /// 0 where none holds it or the running transaction writes to it.
    std::uint64_t heldMoment(const Folder& folder) const;
    bool isIdle() const;
    /// Lets go of databases that were removed or replaced. Does nothing while work is going on.
    void noticeReplacement(const Folder& folder);
    void disconnect();

private:
    std::map<QString, Folder> folders_;
    /// Within atOnce(), the folders held under a read lock.
    bool atOnce_ = false;
    std::map<const Folder*, std::pair<std::unique_ptr<ReadLock>, std::uint64_t>> held_;
    std::uint64_t moments_ = 0;
    std::map<QString, Folder*> spellings_;
    std::map<std::pair<const Folder*, QString>, std::unique_ptr<StoredTable>> tables_;
    /// Serves the DBF tables of folders without a database.
    std::optional<Connection> scratch_;
};

} // namespace obrix::inline store::engine

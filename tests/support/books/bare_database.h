#pragma once

#include "framework/data/books.h"
#include "support/core/files.h"

#include <sqlite3.h>
#include <string>

// For the baselines of the benchmarks: SQLite by its C interface, past the store.
namespace obrix::test {

/// A connection to one database file, closed with the object. Each call that fails stops the benchmark.
class BareDatabase {
public:
    BareDatabase(const QString& path, int flags);
    /// The books' own database, opened for reading.
    explicit BareDatabase(const Books& books);
    BareDatabase(const BareDatabase&) = delete;
    BareDatabase& operator=(const BareDatabase&) = delete;
    ~BareDatabase();

    void run(const std::string& sql);
    sqlite3_stmt* prepare(const std::string& sql);
    /// The first column of the first row.
    qint64 integer(const std::string& sql);

private:
    sqlite3* handle_ = nullptr;
};

/// The least that storing a document costs: one row committed to a fresh database, synchronised in full.
class BareCommit {
public:
    BareCommit();

    double seconds();

private:
    TempFolder folder_;
    BareDatabase database_{folder_ / "bare.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
};

} // namespace obrix::test

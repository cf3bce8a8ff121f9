/*
 * Wraps one SQLite connection so that benchmarks can run bare statements and time a single durable
 * commit.
 */
#include "support/books/bare_database.h"

#include "framework/store/store.h"
#include "framework/values/errors.h"
#include "support/core/measure.h"

namespace obrix::test {

BareDatabase::BareDatabase(const QString& path, int flags)
{
    // Without SQLite's own mutex, a connection must not be used by two threads at the same time.
    ensure(sqlite3_open_v2(qUtf8Printable(path), &handle_, flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK,
           "the database opens");
}

BareDatabase::BareDatabase(const Books& books)
    : BareDatabase(books.folder + "/" + Store::databaseFileName, SQLITE_OPEN_READONLY)
{}

BareDatabase::~BareDatabase()
{
    sqlite3_close(handle_);
}

void BareDatabase::run(const std::string& sql)
{
    ensure(sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "the statement runs");
}

// The caller owns the statement and must finalize it before this object goes, since sqlite3_close
// refuses while statements are open.
sqlite3_stmt* BareDatabase::prepare(const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    ensure(sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, "the statement is prepared");
    return statement;
}

qint64 BareDatabase::integer(const std::string& sql)
{
    sqlite3_stmt* statement = prepare(sql);
    sqlite3_step(statement);
    const qint64 value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

BareCommit::BareCommit()
{
    // SQLite changes this setting only outside a transaction, so it comes before any is begun.
    database_.run("PRAGMA synchronous = FULL; CREATE TABLE lines (amount)");
}

double BareCommit::seconds()
{
    // With no BEGIN, the insert is a transaction of its own, so the time includes its commit.
    return secondsOf([this] { database_.run("INSERT INTO lines VALUES (1)"); });
}

} // namespace obrix::test

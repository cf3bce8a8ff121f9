#pragma once

#include "framework/store/engine/encoding.h"
#include "framework/values/errors.h"

#include <QHash>
#include <chrono>
#include <functional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;

namespace obrix::inline store::engine {

struct Settings {
    /// How long a busy database is waited for: enough to outlast another station's backup.
    std::chrono::milliseconds patience = std::chrono::minutes(2);
    bool syncsTemporaryFolders = true;
};

class Statement;

/// What an SQLite result code means, in words for the user.
QString reasonOf(int code);

/// A database file that SQLite finds damaged. Only a backup brings its data back, so waiting is no help.
class DamagedDatabase : public FileError {
public:
    using FileError::FileError;
};

/// An SQLite connection that keeps its prepared statements. Every failure is a FileError.
class Connection {
public:
    enum class Mode {
        /// Read-only when the file is.
        Own,
        /// Read-only, and blind to any journal beside the file.
        Foreign,
    };

    Connection(QString path, Mode mode, const Settings& settings);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    const QString& path() const { return path_; }
    sqlite3* handle() const { return handle_.get(); }
    void execute(const std::string& sql, std::span<const Cell> values = {});

    bool isReading() const { return openStatements_ > 0; }
    bool inTransaction() const;
    bool isReadOnly() const;
    /// The file was removed or replaced since it was opened or attached.
    bool hasMoved(const std::string& schema = "main") const;

    /// The schema name of a database file, which is attached unless it is this connection's own.
    std::string schemaOf(const QString& path);
    void detachAll();
    /// Makes room for more attached files, lets go of those replaced since, and sets up those that were attached
    /// within a transaction.
    void tidyAttachments();

    /// Names the file that the failed statement was about, where its SQL tells.
    [[noreturn]] void fail(int code, std::string_view sql = {}) const;

    /// What the SQL function `given(...)` answers, with its arguments as text, until the handle is destroyed.
    using Given = std::function<QString(const QStringList&)>;
    /// What the SQL function `found(n)` answers: the text of that number, or none where it has none. The texts come
    /// in rising order of their numbers.
    using Found = std::vector<std::pair<qint64, QByteArray>>;
    class GivenFor {
    public:
        GivenFor(Connection& connection, const Given& given) : connection_(connection)
        {
            connection_.given_ = given ? &given : nullptr;
        }
        GivenFor(const GivenFor&) = delete;
        GivenFor& operator=(const GivenFor&) = delete;
        ~GivenFor() { connection_.given_ = nullptr; }

    private:
        Connection& connection_;
    };
    /// Lets `found(n)` answer from `found` until the handle is destroyed.
    class FoundIn {
    public:
        FoundIn(Connection& connection, const Found* found) : connection_(connection)
        {
            connection_.found_ = found;
            connection_.foundFrom_ = 0;
        }
        FoundIn(const FoundIn&) = delete;
        FoundIn& operator=(const FoundIn&) = delete;
        ~FoundIn() { connection_.found_ = nullptr; }

    private:
        Connection& connection_;
    };

private:
    friend class Statement;
    struct Close {
        void operator()(sqlite3* handle) const;
        void operator()(sqlite3_stmt* handle) const;
    };
    using Cache = std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Close>>;
    struct Attachment {
        QString path;
        std::string schema;
        bool tuned = false;
    };

    void tune(const std::string& schema, const QString& path);
    const QString& fileOf(std::string_view sql) const;
    static int waitWhileBusy(void* connection, int attempts);
    static void callGiven(sqlite3_context* context, int count, sqlite3_value** arguments);
    static void callFound(sqlite3_context* context, int count, sqlite3_value** arguments);

    QString path_;
    const Settings& settings_;
    std::unique_ptr<sqlite3, Close> handle_;
    Cache cache_;
    std::vector<Attachment> attachments_;
    /// The file being attached, which a failure names in place of this connection's own.
    QString attaching_;
    int openStatements_ = 0;
    const Given* given_ = nullptr;
    const Found* found_ = nullptr;
    /// Where the last answer of `found(n)` lay, or the place that it would have had: a copy asks in record order.
    std::size_t foundFrom_ = 0;
    std::chrono::steady_clock::time_point busySince_;
};

/// A prepared statement, borrowed from its connection for one run.
class Statement {
public:
    Statement(Connection& connection, const std::string& sql, std::span<const Cell> values = {});
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    /// Each binds the next parameter.
    void bind(qint64 number);
    void bind(const QByteArray& text);
    void bind(const Cell& cell);
    /// Binds text that stays where it is, unchanged, until the statement has run: SQLite reads it without a copy.
    void bindBorrowed(QByteArrayView text);
    /// For a statement run for many rows: a number or an empty text equal to what the row before bound stays bound.
    void keepRepeatedValues();
    /// Where repeated values are kept: takes the next parameter as bound already, when it holds a number or a text from
    /// the row before. The caller knows that the row has the same value there, and that borrowed text is where it was.
    bool bindsAsBefore();

    /// True while there is a row.
    bool step();
    /// Makes the statement ready to be bound and run again.
    void reset();
    /// Runs a statement that gives no rows, and resets it.
    void run();

    sqlite3_value* cell(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const { return textOf(cell(column)); }
    int columnCount() const;
    bool onlyReads() const;

private:
    void check(int code) const;

    Connection& connection_;
    Connection::Cache::node_type entry_;
    sqlite3_stmt* handle_ = nullptr;
    int bound_ = 0;
    /// Some parameter points at text that the statement does not own.
    bool borrows_ = false;

    /// What each parameter holds from the row before, where keepRepeatedValues() asked for it.
    struct Kept {
        enum class Kind : char { Unknown, Number, EmptyText, Borrowed } kind = Kind::Unknown;
        qint64 number = 0;
        bool operator==(const Kept&) const = default;
    };
    /// True when the parameter holds that already; else it is taken to, once it is bound.
    bool keeps(const Kept& value);
    std::vector<Kept> kept_;
};

/// Keeps every other station from storing anything in a database, so that several reads are of one moment.
class ReadLock {
public:
    ReadLock(Connection& connection, const std::string& schema);

private:
    Statement unfinished_;
};

} // namespace obrix::inline store::engine

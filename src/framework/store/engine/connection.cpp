#include "framework/store/engine/connection.h"

#include "framework/store/engine/retry.h"
#include "framework/store/engine/sql_functions.h"
#include "framework/values/errors.h"

#include <QDir>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <sqlite3.h>

namespace obrix::inline store::engine {
namespace {

constexpr std::size_t mostCachedStatements = 1000;
/// SQLite takes ten.
constexpr std::size_t mostIdleAttachments = 4;
constexpr int longestForeignRow = 64 << 20;

/// No database of ours has views or triggers, so none that is found in a file is ever run.
void distrustSchema(sqlite3* handle)
{
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    for (const int feature : {SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_VIEW,
                              SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
        sqlite3_db_config(handle, feature, 0, nullptr);
    // Only a table function that reads a bound value stays: long lists of values are bound as one JSON array.
    static const char* kept[] = {"json_each", nullptr};
    sqlite3_drop_modules(handle, kept);
}

} // namespace

QString reasonOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return "s databází pracuje jiná stanice, zkuste to za chvíli";
    case SQLITE_FULL:
        return "Není dost místa na disku";
    case SQLITE_READONLY:
        return "do databáze nelze zapisovat";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "databáze je poškozena";
    case SQLITE_CANTOPEN:
        return "databázi nelze otevřít";
    case SQLITE_IOERR:
        return "chyba při čtení nebo zápisu";
    default:
        return "chyba databáze";
    }
}

void Connection::Close::operator()(sqlite3* handle) const
{
    sqlite3_close_v2(handle);
}

void Connection::Close::operator()(sqlite3_stmt* handle) const
{
    sqlite3_finalize(handle);
}

Connection::Connection(QString path, Mode mode, const Settings& settings) : path_(std::move(path)), settings_(settings)
{
    // SQLite counts the memory of all connections under one lock, on which connections that read side by side wait
    // at every row; nothing here asks for the count. The setting holds only before SQLite's first use.
    [[maybe_unused]] static const int uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    const bool foreign = mode == Mode::Foreign;
    const QByteArray name = foreign ? QUrl::fromLocalFile(path_).toEncoded() + "?immutable=1" : path_.toUtf8();
    const int flags = (foreign ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(name.constData(), &opened, flags, nullptr);
    handle_.reset(opened);
    if (code != SQLITE_OK)
        fail(code);

    sqlite3_busy_handler(opened, waitWhileBusy, this);
    distrustSchema(opened);
    if (foreign) {
        sqlite3_limit(opened, SQLITE_LIMIT_LENGTH, longestForeignRow);
        execute("PRAGMA cell_size_check = ON");
        return;
    }
    addSqlFunctions(opened);
    sqlite3_create_function(opened, "given", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, callGiven, nullptr, nullptr);
    sqlite3_create_function(opened, "found", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, callFound, nullptr, nullptr);
    tune("main", path_);
}

void Connection::callGiven(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    const Given* given = static_cast<Connection*>(sqlite3_user_data(context))->given_;
    if (!given)
        return sqlite3_result_error(context, "given() has nothing to give", -1);
    try {
        QStringList texts;
        for (int at = 0; at < count; ++at)
            texts << textOf(arguments[at]);
        const QByteArray result = (*given)(texts).toUtf8();
        sqlite3_result_text64(context, result.constData(), result.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void Connection::callFound(sqlite3_context* context, int, sqlite3_value** arguments)
{
    auto& self = *static_cast<Connection*>(sqlite3_user_data(context));
    const Found* found = self.found_;
    if (!found)
        return sqlite3_result_error(context, "found() has nothing to find in", -1);
    const qint64 number = sqlite3_value_int64(arguments[0]);
    const Found& texts = *found;
    // Sought from where the last number lay, in steps that double, since the numbers mostly come in rising order:
    // every text before `low` belongs to a smaller number.
    std::size_t low = self.foundFrom_;
    if (low > texts.size() || (low > 0 && texts[low - 1].first >= number))
        low = 0;
    std::size_t high = low;
    for (std::size_t step = 1; high < texts.size() && texts[high].first < number; step *= 2) {
        low = high + 1;
        high = low + step;
    }
    const auto text = std::lower_bound(texts.begin() + std::ptrdiff_t(low),
                                       texts.begin() + std::ptrdiff_t(std::min(high, texts.size())), number,
                                       [](const auto& entry, qint64 sought) { return entry.first < sought; });
    self.foundFrom_ = std::size_t(text - texts.begin());
    if (text == texts.end() || text->first != number)
        return sqlite3_result_null(context);
    // The texts stay where they are while the statement runs.
    sqlite3_result_text64(context, text->second.constData(), sqlite3_uint64(text->second.size()), SQLITE_STATIC,
                          SQLITE_UTF8);
}

Connection::~Connection() = default;

void Connection::tune(const std::string& schema, const QString& path)
{
    // EXTRA also waits for the removal of the journal, without which a power cut could undo the last commit.
    const bool syncs = settings_.syncsTemporaryFolders || !path.startsWith(QDir::tempPath() + u'/');
    execute("PRAGMA " + schema + ".synchronous = " + (syncs ? "EXTRA" : "OFF"));
    execute("PRAGMA " + schema + ".cache_size = -32000");
}

int Connection::waitWhileBusy(void* connection, int attempts)
{
    auto& self = *static_cast<Connection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        self.busySince_ = now;
    if (now - self.busySince_ >= self.settings_.patience)
        return 0;
    pauseBriefly();
    return 1;
}

void Connection::execute(const std::string& sql, std::span<const Cell> values)
{
    Statement(*this, sql, values).run();
}

bool Connection::inTransaction() const
{
    return !sqlite3_get_autocommit(handle());
}

bool Connection::isReadOnly() const
{
    return sqlite3_db_readonly(handle(), "main") != 0;
}

bool Connection::hasMoved(const std::string& schema) const
{
    int moved = 0;
    sqlite3_file_control(handle(), schema.c_str(), SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved != 0;
}

std::string Connection::schemaOf(const QString& path)
{
    if (path == path_)
        return "main";
    for (const Attachment& attachment : attachments_)
        if (attachment.path == path)
            return attachment.schema;

    const std::string schema = "folder" + std::to_string(attachments_.size());
    const Cell file = path.toUtf8();
    attaching_ = path;
    const auto attached = qScopeGuard([this] { attaching_.clear(); });
    execute("ATTACH ? AS " + schema, {&file, 1});
    attachments_.push_back({path, schema, !inTransaction()});
    if (!inTransaction())
        tune(schema, path);
    return schema;
}

void Connection::detachAll()
{
    if (isReading() || inTransaction())
        return;
    for (; !attachments_.empty(); attachments_.pop_back())
        execute("DETACH " + attachments_.back().schema);
}

void Connection::tidyAttachments()
{
    if (inTransaction())
        return;
    // A file replaced since it was attached, as a restore does, refuses every write through the old attachment: it is
    // attached anew where a folder joins.
    const auto moved = [this](const Attachment& attachment) { return hasMoved(attachment.schema); };
    if (attachments_.size() > mostIdleAttachments || std::ranges::any_of(attachments_, moved))
        detachAll();
    for (Attachment& attachment : attachments_)
        if (!std::exchange(attachment.tuned, true))
            tune(attachment.schema, attachment.path);
}

const QString& Connection::fileOf(std::string_view sql) const
{
    if (!attaching_.isEmpty())
        return attaching_;
    const auto names = [&](const std::string& schema) {
        const std::string qualifier = schema + '.';
        for (auto at = sql.find(qualifier); at != std::string_view::npos; at = sql.find(qualifier, at + 1)) {
            const char before = at == 0 ? ' ' : sql[at - 1];
            if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_' && before != '"')
                return true;
        }
        return false;
    };
    const auto moved = [&](const std::string& schema) { return hasMoved(schema); };
    // The files that the statement names. One that names none, such as COMMIT, may be about any of them.
    std::vector<std::pair<std::string, const QString*>> files{{"main", &path_}};
    for (const Attachment& attachment : attachments_)
        files.emplace_back(attachment.schema, &attachment.path);
    if (std::ranges::any_of(files, [&](const auto& file) { return names(file.first); }))
        std::erase_if(files, [&](const auto& file) { return !names(file.first); });
    // A file removed or replaced since it was opened is the one at fault.
    const auto gone = std::ranges::count_if(files, [&](const auto& file) { return moved(file.first); });
    if (gone == 1)
        return *std::ranges::find_if(files, [&](const auto& file) { return moved(file.first); })->second;
    return files.size() == 1 ? *files.front().second : path_;
}

void Connection::fail(int code, std::string_view sql) const
{
    const QString& file = fileOf(sql);
    // The database's own English words are for the error log, not for the user.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(handle()));
    QString reason = reasonOf(code) + ".";
    if (file != path_ && QFileInfo(path_).isAbsolute())
        reason += " Připojen je i soubor " + path_ + ".";
    for (const Attachment& attachment : attachments_)
        if (attachment.path != file)
            reason += " Připojen je i soubor " + attachment.path + ".";
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        throw DamagedDatabase(file, reason, detail);
    throw FileError(file, reason, detail);
}

Statement::Statement(Connection& connection, const std::string& sql, std::span<const Cell> values)
    : connection_(connection), entry_(connection.cache_.extract(sql))
{
    if (entry_.empty()) {
        const int code =
            sqlite3_prepare_v3(connection.handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &handle_, nullptr);
        if (code != SQLITE_OK)
            connection.fail(code, sql);
        if (connection.cache_.size() >= mostCachedStatements)
            connection.cache_.clear();
        entry_ = connection.cache_.extract(connection.cache_.emplace(sql, handle_).first);
    }
    handle_ = entry_.mapped().get();
    for (const Cell& value : values)
        bind(value);
    ++connection_.openStatements_;
}

Statement::~Statement()
{
    reset();
    // A reset keeps the bound values. Borrowed text is gone before the next borrower of the statement runs it, and
    // each run binds every parameter anew (see step()).
    if (borrows_)
        sqlite3_clear_bindings(handle_);
    --connection_.openStatements_;
    connection_.cache_.insert(std::move(entry_));
}

void Statement::keepRepeatedValues()
{
    kept_.assign(sqlite3_bind_parameter_count(handle_), {});
}

bool Statement::bindsAsBefore()
{
    if (std::size_t(bound_) >= kept_.size() || kept_[bound_].kind == Kept::Kind::Unknown)
        return false;
    ++bound_;
    return true;
}

bool Statement::keeps(const Kept& value)
{
    if (std::size_t(bound_) > kept_.size())
        return false;
    Kept& kept = kept_[bound_ - 1];
    // Taken as bound before it is: a binding that fails ends this use of the statement, and its record with it.
    return std::exchange(kept, value) == value && value.kind != Kept::Kind::Unknown;
}

void Statement::bind(qint64 number)
{
    ++bound_;
    if (kept_.empty() || !keeps({Kept::Kind::Number, number}))
        check(sqlite3_bind_int64(handle_, bound_, number));
}

void Statement::bind(const QByteArray& text)
{
    ++bound_;
    if (!kept_.empty())
        keeps({});
    check(sqlite3_bind_text64(handle_, bound_, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindBorrowed(QByteArrayView text)
{
    ++bound_;
    if (text.empty()) {
        // SQLite takes a null pointer for NULL, so empty text points at a constant.
        if (kept_.empty() || !keeps({Kept::Kind::EmptyText}))
            check(sqlite3_bind_text64(handle_, bound_, "", 0, SQLITE_STATIC, SQLITE_UTF8));
        return;
    }
    if (!kept_.empty())
        keeps({Kept::Kind::Borrowed});
    borrows_ = true;
    check(sqlite3_bind_text64(handle_, bound_, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void Statement::bind(const Cell& cell)
{
    std::visit([this](const auto& content) { bind(content); }, cell);
}

bool Statement::step()
{
    ensure(bound_ == sqlite3_bind_parameter_count(handle_), "every parameter of a statement has a value");
    const int code = sqlite3_step(handle_);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        connection_.fail(code, sqlite3_sql(handle_));
    return code == SQLITE_ROW;
}

void Statement::reset()
{
    sqlite3_reset(handle_);
    bound_ = 0;
}

void Statement::run()
{
    step();
    reset();
}

sqlite3_value* Statement::cell(int column) const
{
    return sqlite3_column_value(handle_, column);
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(handle_, column);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(handle_);
}

bool Statement::onlyReads() const
{
    return sqlite3_stmt_readonly(handle_) != 0;
}

void Statement::check(int code) const
{
    if (code != SQLITE_OK)
        connection_.fail(code, sqlite3_sql(handle_));
}

ReadLock::ReadLock(Connection& connection, const std::string& schema)
    : unfinished_(connection, "SELECT 1 FROM " + schema + ".sqlite_schema")
{
    unfinished_.step();
}

} // namespace obrix::inline store::engine

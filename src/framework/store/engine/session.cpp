/*
 * Hands out a station's folders, tables and connections, each made on first request and then
 * reused. Reads go through reader(), which picks the running transaction's connection, an
 * in-memory one for a folder without a database, or else the folder's own. Within atOnce() that
 * call also takes the read lock whose number heldMoment() reports. Closing by disconnect()
 * requires isIdle(), and afterwards the tables are told of a change.
 */
#include "framework/store/engine/session.h"

#include "framework/store/engine/stored_table.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

namespace obrix::inline store::engine {

Session::Session() = default;
Session::~Session() = default;

Folder& Session::folder(const QString& path)
{
    if (const auto known = spellings_.find(path); known != spellings_.end())
        return *known->second;
    const QString resolved = resolvePath(path);
    const QString canonical = QFileInfo(resolved).canonicalFilePath();
    Folder& folder = folders_.try_emplace(canonical.isEmpty() ? resolved : canonical, resolved, settings).first->second;
    if (atOnce_)
        folder.keepGlance(true);
    // Only absolute spellings of existing folders are remembered, as others can come to mean
    // another place. The pointers stay good because a std::map does not move its entries.
    if (!canonical.isEmpty() && QFileInfo(path).isAbsolute())
        spellings_.emplace(path, &folder);
    return folder;
}

StoredTable& Session::table(Folder& folder, const QString& name)
{
    auto& table = tables_[{&folder, name.toUpper()}];
    if (!table)
        table = std::make_unique<StoredTable>(*this, folder, name.toUpper());
    return *table;
}

Connection& Session::reader(Folder& folder)
{
    if (transaction.includes(folder))
        return *transaction.connection();
    if (!folder.hasDatabase())
        return scratch_ ? *scratch_ : scratch_.emplace(":memory:", Connection::Mode::Own, settings);
    // Through a file left attached, this connection could come to wait for the station's own transaction.
    if (transaction.connection())
        folder.connection().detachAll();
    Connection& connection = folder.connection();
    // Counted up before use, the first lock gets number 1, which leaves 0 to mean that none is
    // held.
    if (atOnce_ && !transaction.isOpen() && !held_.contains(&folder))
        held_.emplace(&folder, std::pair(std::make_unique<ReadLock>(connection, "main"), ++moments_));
    return connection;
}

std::uint64_t Session::heldMoment(const Folder& folder) const
{
    const auto held = held_.find(&folder);
    return held == held_.end() || transaction.includes(folder) ? 0 : held->second.second;
}

void Session::atOnce(const std::function<void()>& action)
{
    // A nested call joins the outer one, whose locks then last until the outer action ends.
    if (atOnce_)
        return action();
    atOnce_ = true;
    for (auto& [path, folder] : folders_)
        folder.keepGlance(true);
    // Runs also when the action throws, so that no read lock outlasts it.
    const auto end = qScopeGuard([this] {
        held_.clear();
        for (auto& [path, folder] : folders_)
            folder.keepGlance(false);
        atOnce_ = false;
    });
    action();
}

bool Session::isIdle() const
{
    return !transaction.isOpen() && !(scratch_ && scratch_->isReading()) &&
           std::ranges::none_of(folders_, [](const auto& entry) { return entry.second.isReading(); });
}

void Session::noticeReplacement(const Folder& folder)
{
    if (isIdle() && folder.databaseHasMoved())
        disconnect();
}

void Session::disconnect()
{
    ensure(isIdle(), "connections close only between actions");
    for (auto& [path, folder] : folders_)
        folder.disconnect();
    scratch_.reset();
    for (auto& [key, table] : tables_)
        table->noteChange();
}

} // namespace obrix::inline store::engine

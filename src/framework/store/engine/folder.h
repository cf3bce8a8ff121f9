#pragma once

#include "framework/store/engine/connection.h"

#include <mutex>
#include <optional>

namespace obrix::inline store::engine {

/// A data folder and this station's connection to its database, which it may not have yet.
class Folder {
public:
    Folder(QString path, const Settings& settings);

    const QString& path() const { return path_; }
    const QString& databasePath() const { return databasePath_; }
    QString lockFilePath() const;
    /// Empty when there is no NAME.DBF.
    QString dbfPath(const QString& table) const;
    QStringList dbfTables() const;

    bool hasDatabase();
    bool isWritable();
    /// While kept, hasDatabase() and dbfPath() answer from one look at the folder, taken when first asked: as of one
    /// moment, and without a listing of the folder for every table that is looked for.
    void keepGlance(bool keep);
    void createDatabase();

    Connection& connection();
    /// A second connection, for reads on another thread beside those of the first, one at a time: each holds
    /// asideInUse() meanwhile. It never waits for a lock.
    Connection& aside();
    std::mutex& asideInUse() { return asideInUse_; }
    bool isReading() const { return connection_ && connection_->isReading(); }
    bool databaseHasMoved() const { return connection_ && connection_->hasMoved(); }
    void disconnect();

private:
    struct Glance {
        std::optional<bool> hasDatabase;
        std::optional<QStringList> names;
    };

    QString path_, databasePath_;
    const Settings& settings_;
    std::optional<Connection> connection_;
    Settings asideSettings_;
    std::optional<Connection> aside_;
    std::mutex asideInUse_;
    mutable std::optional<Glance> glance_;
};

} // namespace obrix::inline store::engine

#include "framework/store/engine/folder.h"

#include "framework/store/engine/draft.h"
#include "framework/store/engine/retry.h"
#include "framework/store/engine/schema.h"
#include "framework/store/engine/table_locks.h"
#include "framework/store/store.h"
#include "framework/values/paths.h"

#include <QDir>

namespace obrix::inline store::engine {

Folder::Folder(QString path, const Settings& settings)
    : path_(std::move(path)), databasePath_(resolvePath(path_, Store::databaseFileName)), settings_(settings)
{}

QString Folder::lockFilePath() const
{
    return QDir(path_).filePath(Store::lockFileName);
}

QString Folder::dbfPath(const QString& table) const
{
    const QString name = table + ".DBF";
    if (!glance_ || !isBareFileName(name)) {
        const QString path = resolvePath(path_, name);
        return QFileInfo(path).isFile() ? path : QString();
    }
    // The name as it is spelt, else its first spelling in other letters, as resolvePath() finds it.
    if (!glance_->names)
        glance_->names = QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList& names = *glance_->names;
    qsizetype at = names.indexOf(name);
    for (qsizetype other = 0; at < 0 && other < names.size(); ++other)
        if (names[other].compare(name, Qt::CaseInsensitive) == 0)
            at = other;
    if (at < 0)
        return {};
    const QString path = QDir(path_).filePath(names[at]);
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList Folder::dbfTables() const
{
    QStringList names;
    for (const QFileInfo& file : QDir(path_).entryInfoList({"*.dbf"}, QDir::Files))
        if (isBareFileName(file.completeBaseName()))
            names << file.completeBaseName().toUpper();
    return names;
}

bool Folder::hasDatabase()
{
    if (connection_)
        return true;
    if (!glance_)
        return QFileInfo::exists(databasePath_);
    if (!glance_->hasDatabase)
        glance_->hasDatabase = QFileInfo::exists(databasePath_);
    return *glance_->hasDatabase;
}

void Folder::keepGlance(bool keep)
{
    if (keep)
        glance_.emplace();
    else
        glance_.reset();
}

bool Folder::isWritable()
{
    return QFileInfo(path_).isWritable() && (!hasDatabase() || !connection().isReadOnly());
}

void Folder::createDatabase()
{
    if (hasDatabase())
        return;
    // From here on there is one, whichever station makes it.
    if (glance_)
        glance_->hasDatabase.reset();
    Draft draft(databasePath_, settings_);
    draft.connection().execute(catalogueDefinition());
    // Stations that make the database at once take turns at putting theirs in place, and all but the first give way:
    // no rename can be trusted to refuse a name that another station has just taken (Qt's copies over it in place).
    platform::LockFile turns(lockFilePath());
    const platform::LockFile::Range turn{TableLocks::databaseCreationByte};
    if (!retry(settings_.patience, [&] { return turns.tryLock(turn, platform::LockFile::Mode::Exclusive); }))
        throw FileError(databasePath_, "nelze vytvořit (databázi právě vytváří jiná stanice, zkuste to za chvíli).");
    draft.becomeTargetIfMissing();
}

Connection& Folder::connection()
{
    if (!connection_)
        connection_.emplace(databasePath_, Connection::Mode::Own, settings_);
    return *connection_;
}

void Folder::disconnect()
{
    connection_.reset();
    const std::lock_guard unused(asideInUse_);
    aside_.reset();
}

Connection& Folder::aside()
{
    if (!aside_) {
        asideSettings_ = settings_;
        asideSettings_.patience = {};
        aside_.emplace(databasePath_, Connection::Mode::Own, asideSettings_);
    }
    return *aside_;
}

} // namespace obrix::inline store::engine

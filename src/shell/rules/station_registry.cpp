#include "shell/rules/station_registry.h"

#include "framework/data/logs.h"
#include "framework/data/tables/system.table.h"
#include "framework/values/errors.h"

#include "framework/platform/lock_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace obrix::shell {
namespace {

Table<Prihlaseni> registryOf(Station& station)
{
    return Table<Prihlaseni>(station.store.table({station.commonFolder()}, Prihlaseni::structure().name()));
}

QString identityOf(const Station& station)
{
    return Prihlaseni::Stanice.field().fitted(station.name.trimmed()).toString();
}

quint32 digestOf(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    quint32 number = 0;
    for (int at = 0; at < 4; ++at)
        number = number << 8 | static_cast<quint8>(digest[at]);
    return number;
}

/// Where, in the common folder's lock file, the programs that run at one station mark it: shared by each of them, and
/// exclusive while the last of them takes the station off. Past the stretches of the tables and of the posting locks.
platform::LockFile::Range markOf(const QString& identity)
{
    return {(qint64(1) << 62) + (qint64(1) << 44) + digestOf(identity.toUpper())};
}

/// Where the programs that one user works in at one station mark it, past the marks of the stations.
platform::LockFile::Range userMarkOf(const Station& station)
{
    return {(qint64(1) << 62) + (qint64(1) << 45) +
            digestOf(identityOf(station).toUpper() + u'|' + QString::number(station.uz_cislo))};
}

/// Marks that this program runs at the station. One that removes the station at this moment holds the mark alone for
/// a short while: the entry waits for it, since it would else find the row filled and leave it to be blanked.
void markRunning(Station& station)
{
    if (station.registered)
        return;
    try {
        auto file = std::make_shared<platform::LockFile>(QDir(station.commonFolder()).filePath(Store::lockFileName));
        if (!file->isOpen())
            return;
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (file->tryLock(markOf(identityOf(station)), platform::LockFile::Mode::Shared)) {
                station.registered = std::move(file);
                return;
            }
            QThread::msleep(50);
        }
    } catch (const FileError& error) {
        // A drive that takes no locks: the first copy of the program to end takes the station off.
        logError(station, {ErrorNumber::file, error.what(), "prihlas_stanici"});
    }
}

/// Whether this program is the last that runs at the station: then the mark, held alone until the rows are blank, or
/// nothing where the folder takes no locks.
std::optional<std::unique_ptr<platform::LockFile>> lastRunning(Station& station)
{
    station.registered.reset();
    try {
        auto file = std::make_unique<platform::LockFile>(QDir(station.commonFolder()).filePath(Store::lockFileName));
        if (file->isOpen() && !file->tryLock(markOf(identityOf(station)), platform::LockFile::Mode::Exclusive))
            return std::nullopt;
        return file;
    } catch (const FileError&) {
        return nullptr;
    }
}

void enter(Table<Prihlaseni>& registry, const QString& identity)
{
    if (registry.find(Prihlaseni::Stanice == identity))
        return;
    if (const auto free = registry.find(Prihlaseni::Stanice == QString()))
        registry.edit(*free, [&](Prihlaseni& row) { row.stanice = identity; });
    else
        registry.append({.stanice = identity});
}

} // namespace

void prihlas_stanici(Station& station)
{
    if (!QFileInfo(station.commonFolder()).isDir())
        return;
    try {
        Table<Prihlaseni> registry = registryOf(station);
        if (!registry.exists())
            station.store.create(station.commonFolder(), registry.name(), Prihlaseni::structure().fields());
        markRunning(station);
        // One transaction, so that two stations starting at once do not take the same free row.
        registry.transaction([&] { enter(registry, identityOf(station)); });
    } catch (const std::runtime_error& error) {
        logError(station, {ErrorNumber::file, loggedText(error), "prihlas_stanici"});
    }
}

bool markLoggedUser(Station& station)
{
    // The user logged in before leaves his mark to the other programs that he works in here.
    station.loggedUser.reset();
    try {
        auto file = std::make_shared<platform::LockFile>(QDir(station.commonFolder()).filePath(Store::lockFileName));
        if (!file->isOpen())
            return false;
        const platform::LockFile::Range mark = userMarkOf(station);
        // Of two programs that log one user in at once, one holds the mark alone for a moment and the other is told.
        bool alone = false, held = false;
        for (int attempt = 0; attempt < 40 && !held; ++attempt) {
            alone = file->tryLock(mark, platform::LockFile::Mode::Exclusive);
            if (alone)
                file->share(mark);
            held = alone || file->tryLock(mark, platform::LockFile::Mode::Shared);
            if (!held)
                QThread::msleep(50);
        }
        station.loggedUser = std::move(file);
        return !alone;
    } catch (const FileError& error) {
        // A drive that takes no locks cannot tell: nobody is told.
        logError(station, {ErrorNumber::file, error.what(), "markLoggedUser"});
        return false;
    }
}

void removeFromRegistry(Station& station)
{
    Table<Prihlaseni> registry = registryOf(station);
    try {
        registry.open();
    } catch (const Refusal&) {
        throw Refusal("Soubor LICENCE není otevřen.");
    }
    // Another copy of the program that runs at this station keeps it on the list.
    const auto last = lastRunning(station);
    if (!last)
        return;
    for (const Prihlaseni& row : registry.rows()) {
        if (row.stanice.trimmed().compare(identityOf(station), Qt::CaseInsensitive) != 0)
            continue;
        try {
            registry.set(row.recno, u"STANICE", QString());
        } catch (const Refusal&) {
            // Locked elsewhere: the station's next orderly exit blanks it.
        }
    }
}

} // namespace obrix::shell

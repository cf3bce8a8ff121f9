#include "admin/rules/quick_backup.h"

#include "admin/rules/backup_set.h"
#include "framework/data/tables/system.table.h"
#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::admin {
namespace {

QString nameOf(const QDateTime& now, int number)
{
    const QString stamp = now.toString(u"yyyyMMdd_hhmm");
    return number == 0 ? stamp : stamp + u'_' + QString::number(number);
}

constexpr int namesOfAMinute = 1000;

QString archiveOf(const QString& archives, const QDateTime& now, int number)
{
    return resolvePath(archives, nameOf(now, number) + "_1.cab");
}

/// The number of the first name of the minute that no archive has now.
int freeNumber(const QString& archives, const QDateTime& now)
{
    int number = 0;
    while (number < namesOfAMinute - 1 && QFileInfo::exists(archiveOf(archives, now, number)))
        ++number;
    return number;
}

/// Moves a packed archive to the first name of the minute from `number` on that no archive has. The move replaces
/// nothing, so the archive of another copy of the program that backs up in the same minute stays beside it.
QString placeUnderFreeName(const QString& packed, const QString& archives, const QDateTime& now, int number)
{
    for (; number < namesOfAMinute; ++number) {
        const QString archive = archiveOf(archives, now, number);
        if (!QFileInfo::exists(archive) && QFile::rename(packed, archive))
            return archive;
    }
    throw FileError(archives, "nemá volné jméno pro další zálohu.");
}

} // namespace

QStringList otherStations(Station& station)
{
    const Table<Prihlaseni> registry(station.store.table({station.commonFolder()}, Prihlaseni::structure().name()));
    const QString own = Prihlaseni::Stanice.field().fitted(station.name.trimmed()).toString();
    QStringList others;
    if (registry.exists())
        for (const Prihlaseni& row : registry.rows())
            if (const QString name = row.stanice.trimmed();
                !name.isEmpty() && name.compare(own, Qt::CaseInsensitive) != 0)
                others << name;
    return others;
}

QString writeQuickBackup(Station& station, const QString& folder, const QString& name,
                         const formats::PackProgress& progress, const QString& into)
{
    const QString archives = station.path("ZALOHA_AUT");
    QDir().mkpath(archives);
    if (name.trimmed().isEmpty()) {
        // Named by the minute it started, however long the packing takes.
        const QDateTime started = station.clock.now();
        store::removeAbandonedScratchFoldersAmong(archives);
        const store::ScratchFolder own(archives);
        // Packed under the name that it is to get, which the progress window shows.
        const int number = freeNumber(archives, started);
        const QString packed = packDataFolder(station, folder, own.filePath(nameOf(started, number)),
                                              {.ending = ".cab", .progress = progress})
                                   .front();
        return placeUnderFreeName(packed, archives, started, number);
    }
    const QString base = name.trimmed();
    ensure(isBareFileName(base), "the name of an archive has no folder");
    return packDataFolder(station, folder, (into.isEmpty() ? archives : into) + u'/' + base,
                          {.ending = ".cab", .progress = progress})
        .front();
}

} // namespace obrix::admin

#include "admin/rules/quick_backup.h"

#include "admin/rules/backup_set.h"
#include "framework/data/tables/system.table.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::admin {
namespace {

QString unusedName(const QString& archives, const QDateTime& now)
{
    const QString stamp = now.toString(u"yyyyMMdd_hhmm");
    QString name = stamp;
    for (int number = 1; QFileInfo::exists(resolvePath(archives, name + "_1.cab")); ++number)
        name = stamp + u'_' + QString::number(number);
    return name;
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
                         const formats::PackProgress& progress)
{
    const QString archives = station.path("ZALOHA_AUT");
    QDir().mkpath(archives);
    const QString base = name.trimmed().isEmpty() ? unusedName(archives, station.clock.now()) : name.trimmed();
    ensure(isBareFileName(base), "the name of an archive has no folder");
    return packDataFolder(station, folder, archives + u'/' + base, {.ending = ".cab", .progress = progress}).front();
}

} // namespace obrix::admin

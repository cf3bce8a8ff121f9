#include "framework/data/drives.h"

#include "framework/data/tables/settings.table.h"
#include "framework/data/tables/system.table.h"
#include "framework/formats/variable_set.h"

#include <QDir>
#include <QFileInfo>

namespace obrix::inline data {

QString driveFolder(const Station& station, QChar drive)
{
    QString folder = drive;
    formats::restoreVariables(station.path("obrix.cfg"), {{QString("disketa_") + drive, folder}});
    return station.path(folder);
}

bool isDataFolder(const Zq& zq, const QString& folder)
{
    Station& station = zq.station;
    const auto place = [&](const QString& path) {
        return QDir::cleanPath(QDir(station.startFolder).absoluteFilePath(path));
    };
    const QString wanted = place(folder);
    // A link makes one folder look like two.
    const QString wantedFound = QFileInfo(wanted).canonicalFilePath();
    const auto same = [&](const QString& other) {
        const QString there = place(other);
        return there.compare(wanted, Qt::CaseInsensitive) == 0 ||
               (!wantedFound.isEmpty() && QFileInfo(there).canonicalFilePath() == wantedFound);
    };
    // The open company's search path holds its second folder and the work folder too.
    QStringList folders{station.startFolder, station.commonFolder(), station.companyFolder()};
    for (const QString& each : station.searchPath)
        folders << station.path(each);
    if (const Table<Dod> settings = zq.use<Dod>(station.companyFolder(), Dod::structure().name(), Access::ReadOnly);
        settings.exists())
        if (const QString previousYear = settings.row().dcknihas.trimmed(); !previousYear.isEmpty())
            folders << station.path(previousYear);
    const QString list = Cesty::structure().name();
    for (const QString& listFolder : {station.startFolder, station.commonFolder()}) {
        if (!station.store.exists(listFolder, list))
            continue;
        for (const Cesty& company : zq.use<Cesty>(listFolder, list).rows())
            for (const QString& each : {company.cis, company.spol})
                if (!each.trimmed().isEmpty())
                    folders << station.path(each.trimmed());
    }
    return std::ranges::any_of(folders, same);
}

} // namespace obrix::inline data

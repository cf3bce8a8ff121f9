#include "framework/data/drives.h"

#include "framework/data/tables/system.table.h"
#include "framework/formats/variable_set.h"

#include <QDir>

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
    const auto same = [&](const QString& other) {
        return QDir::cleanPath(QDir(station.startFolder).absoluteFilePath(other))
                   .compare(QDir::cleanPath(QDir(station.startFolder).absoluteFilePath(folder)), Qt::CaseInsensitive) ==
               0;
    };
    if (same(station.startFolder) || same(station.commonFolder()) || same(station.companyFolder()))
        return true;
    const QString list = Cesty::structure().name();
    for (const QString& listFolder : {station.startFolder, station.commonFolder()}) {
        if (!station.store.exists(listFolder, list))
            continue;
        for (const Cesty& company : zq.use<Cesty>(listFolder, list).rows())
            if (same(station.path(company.cis)))
                return true;
    }
    return false;
}

} // namespace obrix::inline data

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
    // Its earlier years: the previous one, and the older ones listed a year to a line, the folder after the year.
    if (const Table<Dod> settings = zq.use<Dod>(station.companyFolder(), Dod::structure().name(), Access::ReadOnly);
        settings.exists()) {
        const Dod company = settings.row();
        QStringList years = QString(company.dcroky).remove(u'\n').split(u'\r');
        for (QString& line : years)
            line = line.size() > 5 ? line.mid(4, 40) : QString();
        for (const QString& year : years << company.dcknihas)
            if (!year.trimmed().isEmpty())
                folders << station.path(year.trimmed());
    }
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

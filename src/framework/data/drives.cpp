#include "framework/data/drives.h"

#include "framework/formats/variable_set.h"

namespace obrix::inline data {

QString driveFolder(const Station& station, QChar drive)
{
    QString folder = drive;
    formats::restoreVariables(station.path("obrix.cfg"), {{QString("disketa_") + drive, folder}});
    return station.path(folder);
}

} // namespace obrix::inline data

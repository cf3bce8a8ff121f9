#include "framework/formats/archive_names.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::formats {

void addSafeName(QStringList& names, const QString& name, const QString& archive)
{
    if (!isBareFileName(name) || names.contains(name, Qt::CaseInsensitive))
        throw FileError(archive, "obsahuje nepřípustný název souboru " + name.simplified() + ".");
    names << name;
}

} // namespace obrix::formats

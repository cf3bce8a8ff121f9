#include "admin/rules/backup_set.h"

#include "admin/rules/data_files.h"
#include "framework/formats/files.h"
#include "framework/formats/variable_set.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::admin {
namespace {

constexpr int mostVolumes = 9999;

formats::Variables variablesOf(Descriptor& set)
{
    return {{"ZAL_POC", set.zal_poc}, {"ZAL_DAT", set.zal_dat}, {"ZAL_TIM", set.zal_tim}};
}

Descriptor madeNow(const Station& station, int volumes)
{
    const QDateTime now = station.clock.now();
    return {volumes, now.date(), now.toString(u"hh:mm:ss")};
}

} // namespace

QString volumeName(int number)
{
    return "ZAL_" + QString::number(number) + ".CAB";
}

QStringList packDataFolder(Station& station, const QString& folder, const QString& base,
                           const formats::CabOptions& options)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeIf(std::not_fn(isDataFile));
    const ScratchFolder scratch(station);
    return formats::packCab(base, filesToPack(station, folder, names, scratch), options);
}

Descriptor writeBackupSet(Station& station, const QString& folder, const QString& setFolder, qint64 volumeSize,
                          const formats::PackProgress& progress)
{
    QDir().mkpath(setFolder);
    // Begun first: a descriptor that cannot be replaced must be found out while its volumes are still there.
    formats::NewFile descriptor(resolvePath(setFolder, descriptorFileName));
    const QStringList volumes =
        packDataFolder(station, folder, setFolder + "/ZAL", {.volumeSize = volumeSize, .progress = progress});
    Descriptor set = madeNow(station, static_cast<int>(volumes.size()));
    descriptor.write(formats::variablesText(variablesOf(set)).toUtf8());
    descriptor.commit();

    for (const QString& name : QDir(setFolder).entryList({"ZAL_*.CAB"}, QDir::Files))
        if (std::ranges::none_of(volumes, [&](const QString& path) { return QFileInfo(path).fileName() == name; }))
            QDir(setFolder).remove(name);
    return set;
}

std::optional<Descriptor> readDescriptor(const Station& station, const QString& setFolder)
{
    const QString path = resolvePath(setFolder, descriptorFileName);
    Descriptor set = madeNow(station, 0);
    if (!formats::restoreVariables(path, variablesOf(set)))
        return std::nullopt;
    if (set.zal_poc < 0 || set.zal_poc > mostVolumes)
        throw FileError(path, "uvádí nemožný počet svazků.");
    set.zal_poc = std::max(set.zal_poc, 1);
    return set;
}

void restoreBackupSet(Station& station, const QString& setFolder, int volumes, const QString& folder,
                      const formats::PackProgress& progress)
{
    const Lock alone = holdForRestore(station, folder);
    QStringList paths;
    for (int number = 1; number <= volumes; ++number)
        paths << resolvePath(setFolder, volumeName(number));

    const ScratchFolder unpacked(station);
    const QStringList names = formats::unpackCab(paths, unpacked.path(), progress);
    if (const auto foreign = std::ranges::find_if_not(names, isDataFile); foreign != names.end())
        throw FileError(paths.front(), "není záloha dat, obsahuje soubor " + *foreign + ".");
    restoreFiles(station, unpacked, names, paths.front(), folder);
}

} // namespace obrix::admin

#include "admin/rules/backup_set.h"

#include "admin/rules/data_files.h"
#include "framework/data/tables/settings.table.h"
#include "framework/formats/files.h"
#include "framework/formats/variable_set.h"
#include "framework/platform/lock_file.h"
#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/text.h"

#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>

namespace obrix::admin {
namespace {

constexpr int mostVolumes = 9999;

formats::Variables variablesOf(Descriptor& set)
{
    return {{"ZAL_POC", set.zal_poc}, {"ZAL_DAT", set.zal_dat}, {"ZAL_TIM", set.zal_tim}};
}

/// Readers that know only the three above pass these by.
formats::Variables variablesOf(Owner& owner)
{
    return {{"ZAL_CIS", owner.zal_cis}, {"ZAL_NAZ", owner.zal_naz}, {"ZAL_ICO", owner.zal_ico}};
}

/// Case and spacing are no difference of a name or a folder.
bool sameText(const QString& one, const QString& other)
{
    return one.simplified().compare(other.simplified(), Qt::CaseInsensitive) == 0;
}

Descriptor madeNow(const Station& station, int volumes)
{
    const QDateTime now = station.clock.now();
    return {volumes, now.date(), now.toString(u"hh:mm:ss")};
}

void renameOver(const QString& from, const QString& to)
{
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            failure);
    if (!failure)
        return;
    // Some shares move no file from one folder to another: it is copied beside its place and takes it there.
    formats::NewFile copy(to);
    copy.writeCopyOf(from);
    copy.commit();
    QFile::remove(from);
}

/// The turn of one station to change the set in a folder: its lock file is there only while a station has it.
class Turn {
public:
    explicit Turn(const QString& setFolder) : path_(QDir(setFolder).filePath("ZAL.LCK"))
    {
        const QDeadlineTimer patience(std::chrono::seconds(60));
        for (;;) {
            lock_ = std::make_unique<platform::LockFile>(path_);
            if (!lock_->isOpen())
                throw FileError(setFolder, "do složky nelze zapisovat.");
            // The station before removes the file when it is done: a lock on the file that it removed is no turn.
            if (lock_->tryLock({0}, platform::LockFile::Mode::Exclusive) && lock_->isAtItsPath())
                return;
            if (patience.hasExpired())
                throw FileError(path_, "zálohu do složky právě zapisuje jiná stanice.");
            QThread::msleep(10);
        }
    }
    Turn(const Turn&) = delete;
    ~Turn() { QFile::remove(path_); }

private:
    QString path_;
    std::unique_ptr<platform::LockFile> lock_;
};

/// Puts a whole set, packed with its descriptor in a folder of its own, in the place of the one in `setFolder`. Two
/// stations that back up into one folder at once take turns here, so that the descriptor found there always tells
/// of the volumes beside it. The old descriptor goes first: a set that is left half replaced has none, and is no set.
void placeSet(const QString& setFolder, const store::ScratchFolder& own, const QStringList& volumes)
{
    const QString descriptor = resolvePath(setFolder, descriptorFileName);
    const Turn turn(setFolder);
    const bool hadOne = QFileInfo::exists(descriptor);
    // Kept to be put back should the set stay as it was; a descriptor is a few lines.
    constexpr qint64 keptSize = 1 << 16;
    const QByteArray old =
        hadOne && QFileInfo(descriptor).size() <= keptSize ? formats::readBytes(descriptor, keptSize) : QByteArray();
    if (hadOne && !QFile::remove(descriptor))
        throw FileError(descriptor, "nelze nahradit.");
    QStringList names;
    for (const QString& volume : volumes) {
        try {
            renameOver(volume, QDir(setFolder).filePath(QFileInfo(volume).fileName()));
        } catch (const FileError&) {
            // No volume of the old set was replaced yet: it stays the set there.
            if (names.isEmpty() && !old.isEmpty())
                formats::writeBytes(descriptor, old);
            throw;
        }
        names << QFileInfo(volume).fileName();
    }
    renameOver(own.filePath(descriptorFileName), descriptor);
    for (const QString& name : QDir(setFolder).entryList({"ZAL_*.CAB"}, QDir::Files))
        if (!names.contains(name))
            QDir(setFolder).remove(name);
}

} // namespace

QString volumeName(int number)
{
    return "ZAL_" + QString::number(number) + ".CAB";
}

Owner ownerOf(Station& station, const QString& folder)
{
    QString seen = QDir(station.startFolder).relativeFilePath(folder);
    if (seen.startsWith(u"..") || QDir::isAbsolutePath(seen))
        seen = QDir::cleanPath(folder);
    // Settings that cannot be read stop no backup: the folder alone tells whose the set is.
    const auto settings = [&]() -> Dod {
        try {
            if (station.store.exists(folder, Dod::structure().name()))
                return Table<Dod>(station.store.table({folder}, Dod::structure().name())).row();
        } catch (const Error&) {
            return {};
        } catch (const Refusal&) {
            return {};
        }
        return {};
    };
    const Dod dod = settings();
    return {seen, (dod.dna1.trimmed() + u' ' + dod.dna2.trimmed()).trimmed(), dod.dico};
}

bool isOtherCompanys(const Descriptor& set, const Owner& owner)
{
    // A company keeps its folder when it changes its name or has its IČO corrected.
    return set.owner && !sameText(set.owner->zal_cis, owner.zal_cis);
}

QString ownerText(const Owner& owner)
{
    QStringList parts;
    if (!owner.zal_naz.trimmed().isEmpty())
        parts << owner.zal_naz.trimmed();
    if (owner.zal_ico != 0)
        parts << "IČO " + zeroFilled(owner.zal_ico, 8);
    parts << "složka " + QDir::toNativeSeparators(owner.zal_cis);
    return parts.join(", ");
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
    // Beside the set, so that its files take their places by a rename. A backup killed in the middle leaves them
    // there, never a part of a set, and the next backup into the folder takes them away; another station's running
    // backup holds its own.
    store::removeAbandonedScratchFoldersAmong(setFolder);
    const store::ScratchFolder own(setFolder);
    const QStringList packed =
        packDataFolder(station, folder, own.filePath("ZAL"), {.volumeSize = volumeSize, .progress = progress});
    Descriptor set = madeNow(station, static_cast<int>(packed.size()));
    set.owner = ownerOf(station, folder);
    formats::Variables variables = variablesOf(set);
    std::ranges::move(variablesOf(*set.owner), std::back_inserter(variables));
    formats::writeBytes(own.filePath(descriptorFileName), formats::variablesText(variables).toUtf8());
    placeSet(setFolder, own, packed);
    return set;
}

std::optional<Descriptor> readDescriptor(const Station& station, const QString& setFolder)
{
    const QString path = resolvePath(setFolder, descriptorFileName);
    Descriptor set = madeNow(station, 0);
    Owner owner;
    // Every set that tells whose it is names its folder.
    std::optional<QString> folder;
    formats::Variables variables = variablesOf(set);
    variables.insert(variables.end(), {{"ZAL_CIS", folder}, {"ZAL_NAZ", owner.zal_naz}, {"ZAL_ICO", owner.zal_ico}});
    if (!formats::restoreVariables(path, variables))
        return std::nullopt;
    if (folder) {
        owner.zal_cis = *folder;
        set.owner = owner;
    }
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

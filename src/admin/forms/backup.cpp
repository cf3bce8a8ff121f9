/*
 * Saves a data folder as a backup set, restores a data folder from such a set and runs the quick
 * backup, reporting the outcome to the user. Saving and restoring both start from askForTarget,
 * whose answer is a folder or a diskette drive. With diskettes an intermediate folder is used:
 * saving packs into `ZAL` and then copies the volumes out, while restoring copies them into a
 * scratch folder and then unpacks. The set's descriptor supplies the volume count, the date and
 * the owner on which the questions and loops depend.
 */
#include "admin/forms/backup.h"

#include "admin/forms/backup_target.h"
#include "admin/forms/failure.h"
#include "admin/forms/packing_window.h"
#include "admin/rules/backup_set.h"
#include "admin/rules/data_files.h"
#include "admin/rules/diskette.h"
#include "admin/rules/quick_backup.h"
#include "framework/ui/messages.h"
#include "framework/values/text.h"

namespace obrix::admin {
namespace {

const char* const notRestored = "Data ze zálohy nebyla obnovena !";

std::optional<BackupTarget> askForTarget(Books& books, BackupDirection direction, const QString& czaloha)
{
    // A blank or all-space name falls back to `zal`. The proposed folder is created before the
    // dialog opens, for a restore too, so it stays on disk even when the user leaves.
    const QString proposed = books.station.path(czaloha.trimmed().isEmpty() ? "zal" : czaloha);
    QDir().mkpath(proposed);
    return fm_zaloha(books, direction, proposed);
}

QString writingQuestion(Copying failure)
{
    // Results other than NoRoom and NoDiskette share the last text, so a new kind of failure would
    // be reported as an unwritable diskette.
    if (failure == Copying::NoRoom)
        return "Soubor se nevejde na disketu! Založte novou! Pokračovat?";
    return failure == Copying::NoDiskette ? "Není založena disketa! Vložte disketu! Pokračovat?"
                                          : "Na disketu nelze zapisovat! Založte jinou! Pokračovat?";
}

// Copies volumes 1 to `volumes` from `setFolder` to the drive, asking for a diskette before each.
// Giving up on one volume gives up the whole set, since a set with a gap is no backup.
bool writeDiskettes(Zq& zq, const QString& setFolder, int volumes, const QString& drive)
{
    for (int volume = 1; volume <= volumes; ++volume) {
        oznam(zq.station, "Založte disketu pro soubor " + volumeName(volume) + " a stiskněte OK");
        // The same volume is retried until it is copied or the user declines: if volume 2 of 3
        // gives NoRoom and the answer is yes, volume 2 is copied again, and volume 3 is not asked
        // for before that succeeds.
        for (Copying result; (result = copyToDiskette(setFolder, volume, drive)) != Copying::Done;) {
            if (!zq.jistota(writingQuestion(result), true)) {
                zq.oznam("Záloha nebyla uložena na diskety! Zopakujte zálohování!");
                return false;
            }
        }
    }
    return true;
}

bool readDiskettes(Zq& zq, const QString& drive, int volumes, const QString& setFolder)
{
    for (int volume = 1; volume <= volumes; ++volume) {
        zq.oznam("Založte disketu se souborem " + volumeName(volume) + " a stiskněte OK");
        // The notice is part of the attempt, so it is shown again on each retry after clearWait.
        const auto copy = [&] {
            ui::notice(zq, "copy file " + QDir(drive).filePath(volumeName(volume)) + " TO ZAL");
            return copyFromDiskette(drive, volume, setFolder);
        };
        const QString missing = "Založte disketu č." + QString::number(volume) + " se zálohou! Pokračovat?";
        for (Copying result; (result = copy()) != Copying::Done;) {
            zq.clearWait();
            if (!zq.jistota(result == Copying::NoDiskette ? missing
                                                          : "Z diskety nelze číst! Založte jinou! Pokračovat?",
                            true)) {
                zq.oznam("Záloha nebyla načtena z disket! Nelze obnovit!");
                return false;
            }
        }
    }
    return true;
}

QString madeAt(const Descriptor& set)
{
    return dateText(set.zal_dat) + " / " + set.zal_tim;
}

/// The descriptor of the target's set, when there is one and the user wants that set in `folder`.
std::optional<Descriptor> confirmedSet(Zq& zq, const BackupTarget& target, const QString& folder)
{
    // No value means that no descriptor was found, which is told here; a FileError from reading
    // one is not caught and leaves through restoreFrom.
    const auto set = readDescriptor(zq.station, target.folder);
    if (!set) {
        zq.oznam("Nenašel jsem definiční soubor zálohy.");
        return std::nullopt;
    }
    // The owner is optional, and `*set->owner` is reached only after isOtherCompanys has returned
    // true, so the order of these conditions matters.
    if (const Owner here = ownerOf(zq.station, folder);
        isOtherCompanys(*set, here) &&
        !zq.jistota("P O Z O R !!!#Záloha je z jiné firmy: " + ownerText(*set->owner) +
                    ".#Obnovením přepíšete data firmy: " + ownerText(here) + ".#Pokračovat?"))
        return std::nullopt;
    const QString diskettes = target.isDiskette ? ". Obsahuje " + QString::number(set->zal_poc) + " disket" : QString();
    const QString question = "Zaloha ze dne " + madeAt(*set) + diskettes + ". Obnovit data?";
    return zq.jistota(question) ? set : std::nullopt;
}

// Gives the date of the restored set, or no value once the user has declined or stopped along the
// way. The questions and the reading of diskettes come before restoreBackupSet, so until then a
// refusal leaves the data in `folder` as it was.
std::optional<QDate> restoreFrom(Zq& zq, const BackupTarget& target, const QString& folder)
{
    // Refused before the user is asked for anything, above all for diskettes; the restore holds the company later.
    refuseRestoreWhileOthersWork(zq.station, folder);
    const auto set = confirmedSet(zq, target, folder);
    if (!set)
        return std::nullopt;
    // Diskettes are read into a folder of their own: in ZAL they would overwrite the backup that lies there.
    const ScratchFolder copies(zq.station);
    if (target.isDiskette && !readDiskettes(zq, target.folder, set->zal_poc, copies.path()))
        return std::nullopt;

    QString shownVolume;
    const auto showVolume = [&](const formats::PackStep& step) {
        // std::exchange returns the previous volume while storing the new one, so a notice appears
        // only when the volume changes: steps in volumes 1, 1, 2 give two notices.
        if (std::exchange(shownVolume, step.volume) != step.volume)
            ui::notice(zq, "Rozbaluji ZAL\\" + QFileInfo(step.volume).fileName().toLower());
    };
    restoreBackupSet(zq.station, target.isDiskette ? copies.path() : target.folder, set->zal_poc, folder, showVolume);
    zq.clearWait();
    return set->zal_dat;
}

/// Whether the set that lies in `setFolder` may give way to one of `folder`: the user keeps another company's.
bool mayReplace(Zq& zq, const QString& setFolder, const QString& folder)
{
    std::optional<Descriptor> set;
    // A descriptor that cannot be read tells of no company, and is replaced as ever.
    try {
        set = readDescriptor(zq.station, setFolder);
    } catch (const FileError&) {
    }
    const Owner here = ownerOf(zq.station, folder);
    // The question is asked only when a readable descriptor names another company; an empty folder
    // or this company's own set is accepted silently.
    return !set || !isOtherCompanys(*set, here) ||
           zq.jistota("Ve složce je záloha jiné firmy: " + ownerText(*set->owner) + " ze dne " + madeAt(*set) +
                      ".#Nahradit ji zálohou firmy: " + ownerText(here) + "?");
}

} // namespace

// Asks for the target, checks that the set there may be replaced, packs, and for diskettes copies
// the volumes out. False also covers diskettes that were not all written, although the packed set
// then lies in `ZAL`.
bool zuloz(Books& books, const QString& zcesta, const QString& czaloha)
{
    Station& station = books.station;
    const auto target = askForTarget(books, BackupDirection::Save, czaloha);
    if (!target) {
        books.zq.oznam("Záloha nebyla provedena !");
        return false;
    }

    // For diskettes `target->folder` is the drive, so packing goes to `ZAL` and it is the set in
    // `ZAL`, not the one on the diskette, that mayReplace asks about.
    const QString setFolder = target->isDiskette ? station.path("ZAL") : target->folder;
    if (!mayReplace(books.zq, setFolder, station.path(zcesta))) {
        books.zq.oznam("Záloha nebyla provedena !");
        return false;
    }
    // Declared outside `pack` because the volume count is needed after packing; the progress
    // window lives inside it and is gone before the count is shown.
    Descriptor set;
    const auto pack = [&] {
        fm_zalp window(books.zq);
        set = writeBackupSet(station, station.path(zcesta), setFolder, target->isDiskette ? disketteVolumeSize : 0,
                             window.progress());
    };
    if (!succeeds(books.zq, packingFailed, "Zálohování", pack))
        return false;
    books.zq.oznam("Počet vytvořených souborů: " + padLeft(set.zal_poc, 10));
    return !target->isDiskette || writeDiskettes(books.zq, setFolder, set.zal_poc, target->folder);
}

std::optional<QDate> zobnov(Books& books, const QString& zcesta, const QString& czaloha)
{
    // Filled only when restoreFrom completes, so leaving the dialog, declining a question and a
    // failure all give the caller no date.
    std::optional<QDate> zaldat;
    if (const auto target = askForTarget(books, BackupDirection::Restore, czaloha))
        succeeds(books.zq, notRestored, {},
                 [&] { zaldat = restoreFrom(books.zq, *target, books.station.path(zcesta)); });
    else
        books.zq.oznam(notRestored);
    return zaldat;
}

bool zaloha_aut(Books& books, const QString& name, const QString& into)
{
    // Checked before the progress window opens and anything is written. The names of the other
    // stations are listed one per line.
    if (const QStringList others = otherStations(books.station); !others.isEmpty()) {
        ui::stop(books, "Nelze provést zálohu. Jsou přihlášení další uživatelé:\n\n" + others.join(u'\n') + u'\n');
        return false;
    }
    return succeeds(books.zq, packingFailed, "Automatiká záloha", [&] {
        fm_zalp window(books.zq);
        writeQuickBackup(books.station, books.folder, name, window.progress(), into);
    });
}

} // namespace obrix::admin

#include "framework/data/interrupted_restore.h"

#include "framework/formats/files.h"
#include "framework/formats/secrets.h"
#include "framework/store/snapshot.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::inline data {
namespace {

/// The note of a restore whose tables were not stored says so, once the journal that tells it may go: a finish that
/// ends after the database's opening took its journal away leaves the next one the same answer.
void noteUndoing(const QString& folder)
{
    const QString notePath = resolvePath(folder, restoreNote::fileName);
    const QByteArray note = formats::readBytes(notePath, 16 << 20);
    const QByteArray placed = QByteArray(restoreNote::placed) + '\n';
    if (note.startsWith(placed))
        formats::writeBytes(notePath, QByteArray(restoreNote::placing) + '\n' + note.mid(placed.size()));
}

/// Whether a restore ended while it put the files in place, and if so, whether its tables were stored. To be asked
/// before the database is opened, which rolls back a transaction that was not done.
std::optional<bool> interruptedRestore(const QString& folder)
{
    const QString notePath = resolvePath(folder, restoreNote::fileName);
    if (!QFileInfo::exists(notePath))
        return std::nullopt;
    const QByteArray note = formats::readBytes(notePath, 16 << 20);
    const QString database = resolvePath(folder, Store::databaseFileName);
    const QFileInfo journal(database + "-journal");
    if (!note.startsWith(QByteArray(restoreNote::placed) + '\n'))
        return false;
    if (!(journal.isFile() && journal.size() > 0))
        return true;
    // A journal that no writer runs now is rolled back by whichever opening comes first.
    if (holdsHotJournal(database))
        noteUndoing(folder);
    return false;
}

/// Puts the old files back, or removes them once the new ones are stored. The caller holds the folder.
void finishPlacing(const QString& folder, bool stored)
{
    const QString notePath = resolvePath(folder, restoreNote::fileName);
    QStringList lines = QString::fromUtf8(formats::readBytes(notePath, 16 << 20)).split(u'\n');
    lines.removeFirst();
    bool unfinished = false;
    for (const QString& line : lines) {
        // The note is read from a shared folder: it moves or removes nothing but the restored files there, judged by
        // the name of the file that its line leads to, which blanks and letter case do not change.
        const QString name = line.mid(2);
        if (!isBareFileName(name))
            continue;
        const QString target = resolvePath(folder, name), aside = target + restoreNote::asideEnding;
        const QString onDisk = QFileInfo(target).fileName();
        if (onDisk.compare(Store::databaseFileName, Qt::CaseInsensitive) == 0 || staysInFolder(onDisk))
            continue;
        if (stored)
            QFile::remove(aside);
        else if (!line.startsWith(u'1'))
            QFile::remove(target);
        else if (QFileInfo(aside).isFile() && (!QFileInfo(target).isFile() || QFile::remove(target)))
            QFile::rename(aside, target);
        // What is held or taken now is done at a later start: the note stays until then.
        if (QFileInfo(stored || line.startsWith(u'1') ? aside : target).isFile())
            unfinished = true;
    }
    if (!unfinished)
        QFile::remove(notePath);
}

/// All other stations are kept out of the company for as long as it lives.
Lock holdAlone(Station& station, const QString& folder)
{
    Lock alone;
    try {
        alone = station.store.exclusive(folder);
    } catch (const Refusal&) {
        throw Refusal("Nelze obnovit data. S firmou pracuje jiná stanice.");
    } catch (const FileError& error) {
        // A database that no longer names its tables holds nothing to lock, and no station can work in it.
        const QString database = resolvePath(folder, Store::databaseFileName);
        if (QFileInfo(error.path()) != QFileInfo(database) || !isDamagedDatabase(database))
            throw;
    }
    return alone;
}

} // namespace

bool staysInFolder(const QString& name)
{
    const auto startsWith = [&](const QString& start) { return name.startsWith(start, Qt::CaseInsensitive); };
    return startsWith(formats::keyFileName.toString()) || startsWith(Store::lockFileName) ||
           (startsWith(Store::databaseFileName) && name != Store::databaseFileName);
}

bool isDamagedDatabase(const QString& database)
{
    try {
        return QFileInfo::exists(database) && !Snapshot(database).isSound();
    } catch (const Error&) {
        return true;
    }
}

bool holdsUnfinishedRestore(const QString& folder)
{
    return QFileInfo::exists(resolvePath(folder, restoreNote::fileName));
}

void finishInterruptedRestore(Station& station, const QString& folder)
{
    if (!holdsUnfinishedRestore(folder))
        return;
    try {
        const Lock alone = holdForRestore(station, folder);
    } catch (const Refusal&) {
        // Another station works in the company: the next start that finds it alone finishes.
    } catch (const FileError&) {
        // The company cannot be opened: its opening tells why, and a later start finishes.
    }
}

Lock holdForRestore(Station& station, const QString& folder)
{
    const std::optional<bool> interrupted = interruptedRestore(folder);
    Lock alone = holdAlone(station, folder);
    if (interrupted) {
        if (!*interrupted)
            noteUndoing(folder);
        finishPlacing(folder, *interrupted);
    }
    return alone;
}

void refuseRestoreWhileOthersWork(Station& station, const QString& folder)
{
    // An unfinished restore is asked about before the database is opened: the restore's own hold does that.
    if (holdsUnfinishedRestore(folder))
        return;
    const Lock probe = holdAlone(station, folder);
}

} // namespace obrix::inline data

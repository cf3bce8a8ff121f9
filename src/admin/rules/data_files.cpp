#include "admin/rules/data_files.h"

#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/store/snapshot.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <deque>

namespace obrix::admin {
namespace {

/// These tables say who is working now, which no backup can know.
bool isOfTheMoment(const QString& table)
{
    return QStringList{"PRIHLASENI", "ZQ_LOCK"}.contains(table, Qt::CaseInsensitive);
}

/// The store keeps its own tables under such names, and no table of the books has one.
bool isStoresOwn(const QString& table)
{
    return table.startsWith(u'_');
}

QString createdFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

/// Gives the names of the snapshot's tables.
QStringList replaceFromSnapshot(Store& store, const QString& file, const QString& folder)
{
    const Snapshot snapshot(file);
    const QStringList tables = snapshot.tableNames();
    for (const QString& table : tables)
        if (isStoresOwn(table))
            throw FileError(file, "obsahuje nepřípustnou tabulku " + table + ".");
    for (const QString& table : tables)
        if (!isOfTheMoment(table))
            store.replace(folder, table, snapshot.fields(table), snapshot.indexes(table), snapshot.rows(table));
    return tables;
}

void replaceFromDbf(Store& store, const QString& file, const QString& folder, const QString& table)
{
    const formats::DbfFile source(file);
    store.replace(folder, table, source.fields(), {}, [&](const RecordVisitor& visit) {
        source.forEachRecord([&](const formats::DbfRecord& each) { visit({each.recno, each.deleted, each.values}); });
    });
}

/// Gives the names of the tables replaced. `last` runs as the last step of their transaction.
QStringList replaceTables(Store& store, const QDir& unpacked, const QStringList& names, const QString& folder,
                          const std::function<void()>& last = {})
{
    QStringList replaced;
    store.transaction({folder}, [&] {
        if (names.contains(Store::databaseFileName))
            replaced = replaceFromSnapshot(store, unpacked.filePath(Store::databaseFileName), folder);
        for (const QString& name : names) {
            const QString table = QFileInfo(name).completeBaseName().toUpper();
            if (name.endsWith(".DBF", Qt::CaseInsensitive) && !replaced.contains(table) && !isOfTheMoment(table)) {
                replaceFromDbf(store, unpacked.filePath(name), folder, table);
                replaced << table;
            }
        }
        if (last)
            last();
    });
    return replaced;
}

/// The files of an archive other than its tables. They are written under temporary names first, then take the place
/// of the folder's, whose old ones wait beside them until the tables are stored too: should anything fail, the folder
/// gets its old files back. A note in the folder lists them while they move, so that a restore that is killed meanwhile
/// is undone, or finished once its tables were stored, at the next start; see finishInterruptedRestore.
class PlacedFiles {
public:
    explicit PlacedFiles(QString folder) : folder_(std::move(folder)) {}

    formats::NewFile& add(const QString& target) { return files_.emplace_back(target); }

    void place()
    {
        note(restoreNote::placing);
        for (; placed_ < files_.size(); ++placed_) {
            const QString target = files_[placed_].path();
            QString aside;
            if (QFileInfo(target).isFile()) {
                aside = target + restoreNote::asideEnding;
                QFile::remove(aside);
                if (!QFile::rename(target, aside))
                    throw FileError(target, "nelze nahradit.");
            }
            asides_.push_back(aside);
            try {
                files_[placed_].commit();
            } catch (...) {
                putBack(target, aside);
                asides_.pop_back();
                throw;
            }
        }
    }

    /// All is in place but for the tables' transaction, whose end is the last step: should the restore end here, the
    /// next start takes the new files for stored.
    void placedAll() { note(restoreNote::placed); }

    /// Puts the old files back.
    void undo()
    {
        for (; placed_ > 0; --placed_) {
            QFile::remove(files_[placed_ - 1].path());
            putBack(files_[placed_ - 1].path(), asides_.back());
            asides_.pop_back();
        }
        QFile::remove(notePath());
    }

    /// The new files stay: the old ones go.
    void keep()
    {
        for (const QString& aside : asides_)
            if (!aside.isEmpty())
                QFile::remove(aside);
        asides_.clear();
        QFile::remove(notePath());
    }

private:
    static void putBack(const QString& target, const QString& aside)
    {
        if (!aside.isEmpty())
            QFile::rename(aside, target);
    }

    QString notePath() const { return resolvePath(folder_, restoreNote::fileName); }

    /// The state, then each file with 1 when it has an old copy to go back to.
    void note(const char* state) const
    {
        QStringList lines{state};
        for (const formats::NewFile& file : files_) {
            const QString target = file.path();
            lines << QString(QFileInfo(target).isFile() || QFileInfo(target + restoreNote::asideEnding).isFile()
                                 ? "1 "
                                 : "0 ") +
                         QFileInfo(target).fileName();
        }
        formats::writeBytes(notePath(), lines.join(u'\n').toUtf8());
    }

    QString folder_;
    std::deque<formats::NewFile> files_;
    std::vector<QString> asides_;
    size_t placed_ = 0;
};

/// A database too damaged to change table by table is put aside whole, and a new one takes its place: the tables of
/// the archive, and those of the damaged one that the archive lacks and that can still be read. Nothing of the damaged
/// file is lost, for it stays in the folder under a name that no backup takes.
void replaceDamagedDatabase(Station& station, const QDir& unpacked, const QStringList& names, const QString& folder,
                            const QString& keptAs, PlacedFiles& files)
{
    Store& store = station.store;
    const QString damaged = resolvePath(folder, Store::databaseFileName);
    const ScratchFolder scratch(station);
    const QString fresh = scratch.path();
    const QStringList replaced = replaceTables(store, unpacked, names, fresh);
    // What cannot be read of the damaged file is left to it; any other failure ends the restore.
    const auto unlessUnreadable = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const FileError& error) {
            if (QFileInfo(error.path()) != QFileInfo(damaged))
                throw;
        }
    };
    unlessUnreadable([&] {
        const Snapshot old(damaged);
        for (const QString& table : old.tableNames())
            if ((!replaced.contains(table) || isOfTheMoment(table)) && !isStoresOwn(table))
                unlessUnreadable([&] {
                    store.transaction({fresh}, [&] {
                        store.replace(fresh, table, old.fields(table), old.indexes(table), old.rows(table));
                    });
                });
    });

    formats::NewFile database(damaged);
    database.writeCopyOf(resolvePath(fresh, Store::databaseFileName));
    // A journal left beside the damaged file belongs to it, and would spoil the new one.
    const QString journal = damaged + "-journal";
    if (QFileInfo::exists(journal) && !QFile::rename(journal, keptAs + "-journal"))
        throw FileError(journal, "nelze přejmenovat.");
    const auto putBack = [&] { QFile::rename(keptAs + "-journal", journal); };
    if (!QFile::rename(damaged, keptAs)) {
        putBack();
        throw FileError(damaged, "nelze přejmenovat.");
    }
    try {
        files.place();
        database.commit();
        files.placedAll();
    } catch (...) {
        QFile::rename(keptAs, damaged);
        putBack();
        throw;
    }
}

} // namespace

bool isDataFile(const QString& name)
{
    static const QStringList kinds{"DBF", "CDX", "NDX", "IDX", "FPT", "DBC", "DCT", "DCX", "FRX", "FRT", "YAML"};
    return name == Store::databaseFileName || kinds.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

ScratchFolder::ScratchFolder(const Station& station) : store::ScratchFolder(station.path("temp")) {}

void removeAbandonedScratchFolders(const Station& station)
{
    store::removeAbandonedScratchFolders(station.path("temp"));
}

QStringList filesToPack(Station& station, const QString& folder, const QStringList& names, const ScratchFolder& scratch)
{
    QStringList paths;
    for (const QString& name : names) {
        if (name == Store::databaseFileName)
            station.store.snapshot(folder, paths.emplace_back(scratch.path() + u'/' + name));
        else if (!staysInFolder(name))
            paths << folder + u'/' + name;
    }
    return paths;
}

void restoreFiles(Station& station, const ScratchFolder& unpacked, const QStringList& names, const QString& archive,
                  const QString& folder)
{
    // The files wait under temporary names, so that a full disk shows before any table is touched.
    const QDir source(unpacked.path());
    PlacedFiles files(folder);
    for (const QString& name : names) {
        if (staysInFolder(name) || (name.endsWith(".DBF", Qt::CaseInsensitive) && isStoresOwn(name)))
            throw FileError(archive, "obsahuje nepřípustný soubor " + name + ".");
        if (name == Store::databaseFileName || isOfTheMoment(QFileInfo(name).completeBaseName()))
            continue;
        // A link would lead the file elsewhere: the file takes the place of the link instead.
        const QString target = resolvePath(createdFolder(folder) + u'/' + name);
        if (QFileInfo(target).isSymLink() && !QFile::remove(target))
            throw FileError(target, "nelze nahradit.");
        files.add(target).writeCopyOf(source.filePath(name));
    }

    try {
        try {
            try {
                replaceTables(station.store, source, names, createdFolder(folder), [&] {
                    files.place();
                    files.placedAll();
                });
            } catch (const FileError& error) {
                files.undo();
                const QString database = resolvePath(folder, Store::databaseFileName);
                if (QFileInfo(error.path()) != QFileInfo(database) || !isDamagedDatabase(database))
                    throw;
                const QString keptAs = database + '.' + station.clock.now().toString(u"yyyyMMdd_hhmmss") + ".poskozena";
                replaceDamagedDatabase(station, source, names, folder, keptAs, files);
            }
        } catch (...) {
            files.undo();
            throw;
        }
    } catch (const FileError& error) {
        if (!error.path().startsWith(source.path()) && !error.path().startsWith(source.canonicalPath()))
            throw;
        throw FileError(archive, "obsahuje poškozená data. " +
                                     error.text().replace(error.path(), QFileInfo(error.path()).fileName()));
    }
    files.keep();
}

} // namespace obrix::admin

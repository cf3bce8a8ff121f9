#include "admin/rules/exchange.h"

#include "admin/rules/data_files.h"
#include "framework/data/tables/system.table.h"
#include "framework/formats/cab.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/platform/lock_file.h"
#include "framework/store/snapshot.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <map>
#include <memory>

namespace obrix::admin {

namespace {

void requireSoundDatabase(const QString& folder, const QString& archive)
{
    const QString database = resolvePath(folder, Store::databaseFileName);
    if (!QFileInfo::exists(database))
        throw FileError(archive, "neobsahuje databázi.");
    if (!Snapshot(database).isSound())
        throw FileError(archive, "databáze v něm je poškozena.");
}

constexpr platform::LockFile::Range wholeSwap{0};

/// The folders beside an import folder that the swap of its files goes through. Each change of phase is the rename or
/// creation of one of them, so whatever moment a stop comes at, the next use of the folder can tell how far the swap
/// got, and undo it or finish it:
/// - `unpacking`: the archive is on its way out; the folder's own files are all in place.
/// - `arrived`: the archive is whole and checked; the folder's files are moving into `old`.
/// - `replaced` (what `old` becomes once it holds all of them): the archive's files are moving into the folder.
struct SwapFolders {
    explicit SwapFolders(const QString& folder)
        : target(QDir(folder).absolutePath()),
          stem(QFileInfo(target.path()).absolutePath() + "/." + QFileInfo(target.path()).fileName()),
          unpacking(stem + ".unpacking"), arrived(stem + ".new"), old(stem + ".old"), replaced(stem + ".replaced")
    {}

    QDir target;
    QString stem, unpacking, arrived, old, replaced;
};

/// Only one station swaps a folder's files, and none reads them or puts right another's swap while it is at work. A
/// swap holds the lock alone; readers share it.
std::unique_ptr<platform::LockFile> lockForSwap(const SwapFolders& swap)
{
    auto file = std::make_unique<platform::LockFile>(swap.stem + ".lock");
    if (!file->isOpen())
        throw FileError(QFileInfo(swap.stem).absolutePath(), "do složky nelze zapisovat.");
    if (!file->tryLock(wholeSwap, platform::LockFile::Mode::Exclusive))
        throw FileError(swap.target.path(), "se složkou právě pracuje import jiné stanice.");
    return file;
}

/// The hold of a folder whose swap is over: from the lock of the swap to a shared one without a gap, so that no other
/// swap comes between.
ImportFolderHold holdAfterSwap(std::unique_ptr<platform::LockFile> lock)
{
    lock->share(wholeSwap);
    return ImportFolderHold(std::move(lock));
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

/// Moves the files of one folder into another. Gives the name of the first that will not go, or nothing.
std::optional<QString> moveFiles(const QDir& from, const QDir& to, const SwapStep& step)
{
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::rename(from.filePath(name), to.filePath(name)))
            return name;
        step();
    }
    return std::nullopt;
}

void removeFolder(const QString& path)
{
    if (exists(path) && !QDir(path).removeRecursively())
        throw FileError(path, "nelze jej smazat.");
}

/// Puts the folder's own files back and forgets the archive: the state before the swap, from any moment before all
/// of the folder's files were out of it.
void undoSwap(const SwapFolders& swap, const SwapStep& step)
{
    if (exists(swap.old)) {
        if (const auto stuck = moveFiles(QDir(swap.old), swap.target, step))
            throw FileError(swap.target.filePath(*stuck),
                            "nelze jej vrátit. Původní soubory složky jsou ve složce " + swap.old + ".");
        removeFolder(swap.old);
        step();
    }
    removeFolder(swap.arrived);
}

/// Brings in the rest of the archive's files and drops the folder's old ones: the state after the swap, from any
/// moment after all of the folder's files were out of it.
void finishSwap(const SwapFolders& swap, const SwapStep& step)
{
    if (exists(swap.arrived)) {
        if (const auto stuck = moveFiles(QDir(swap.arrived), swap.target, step))
            throw FileError(swap.target.filePath(*stuck), "nelze jej nahradit.");
        removeFolder(swap.arrived);
        step();
    }
    removeFolder(swap.replaced);
}

/// Puts right a swap that a stop left half done.
void settleSwap(const SwapFolders& swap, const SwapStep& step)
{
    removeFolder(swap.unpacking);
    if (exists(swap.replaced))
        finishSwap(swap, step);
    else
        undoSwap(swap, step);
}

void createFolder(const QString& path)
{
    if (!QDir().mkdir(path))
        throw FileError(QFileInfo(path).absolutePath(), "do složky nelze zapisovat.");
}

/// Unpacks the archive into `unpacking` and checks it; what is unpacked goes again when it will not serve.
void unpackBeside(const QString& archive, const SwapFolders& swap, const SwapStep& step)
{
    createFolder(swap.unpacking);
    step();
    try {
        formats::unpackCab({archive}, swap.unpacking);
        step();
        requireSoundDatabase(swap.unpacking, archive);
        const QDir unpacked(swap.unpacking);
        if (!unpacked.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            throw FileError(archive, "obsahuje složky.");
        // A folder of the import folder where one of the archive's files should go stops the swap before it starts.
        for (const QString& name : unpacked.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (const QFileInfo there(swap.target.filePath(name)); there.exists() && !there.isFile())
                throw FileError(there.filePath(), "nelze jej nahradit.");
    } catch (...) {
        QDir(swap.unpacking).removeRecursively();
        throw;
    }
}

} // namespace

QByteArray exchangeNote(const QDateTime& sent)
{
    static_assert(std::string_view(exchangeArchive) == "obrix_zal_1.cab");
    return formats::encode(QString("Soubor: obrix_zal_1.cab") + u'\r' + "Záloha ze dne " +
                           sent.date().toString(u"dd.MM.yyyy") + " čas: " + sent.time().toString(u"hh:mm:ss") + ".");
}

QString readExchangeNote(const QString& path)
{
    QString text = formats::decode(formats::readBytes(path, largestNote));
    return text.replace("\r\n", "\n").replace(u'\r', u'\n');
}

void forgetStations(Station& station)
{
    Table<Prihlaseni> registry(station.store.table({station.commonFolder()}, Prihlaseni::structure().name()));
    if (registry.exists())
        registry.where(Prihlaseni::Stanice != "").edit([](Prihlaseni& row) { row.stanice = ""; });
}

QStringList folderExportTables()
{
    return {"POKL", "POKLADNA", "UCTYB", "PLATBY", "PREDKB", "DRUFAKT", "FAKTURY", "HLAKNIF", "PLAFA"};
}

namespace {

/// The table's rows that are not deleted, record by record, so that a journal of a year is never held whole. A text
/// field without a width becomes as wide as its longest text, which takes a pass of its own.
void writeTableDbf(const Snapshot& copy, const QString& table, const QString& path)
{
    Fields fields = copy.fields(table);
    const RecordSource rows = copy.rows(table);
    const auto forEachKept = [&](const RecordVisitor& visit) {
        rows([&](const Record& record) {
            if (!record.deleted)
                visit(record);
        });
    };
    std::vector<std::size_t> unsized;
    for (std::size_t index = 0; index < fields.size(); ++index)
        if (fields[index].type == FieldType::Text && fields[index].width == 0) {
            fields[index].width = 1;
            unsized.push_back(index);
        }
    if (!unsized.empty())
        forEachKept([&](const Record& record) {
            for (const std::size_t index : unsized)
                fields[index].width = std::max<int>(fields[index].width, record.values[index].toString().size());
        });
    formats::DbfWriter writer(path, fields);
    forEachKept([&](const Record& record) { writer.append(record.values); });
    writer.commit();
}

} // namespace

void writeFolderExport(Books& books, const QString& folder)
{
    QDir().mkpath(folder);
    const std::array<AnyTable, 9> tables{books.pokl,    books.pokladna, books.uctyb,   books.platby, books.predkb,
                                         books.drufakt, books.faktury,  books.hlaknif, books.plafa};
    // The tables are read from a copy of one moment, so that a document that another station stores meanwhile comes
    // with all its lines or not at all, and no station waits to store while the files are written. Each is read in
    // the folder where the books find it, which for a company with a second folder need not be the company's own.
    const ScratchFolder scratch(books.station);
    std::map<QString, std::unique_ptr<const Snapshot>> copies;
    for (const AnyTable& table : tables)
        if (auto& copy = copies[table.folder()]; !copy) {
            const QString copyFile = scratch.filePath(QString::number(copies.size()) + u'_' + Store::databaseFileName);
            books.station.store.snapshot(table.folder(), copyFile);
            copy = std::make_unique<const Snapshot>(copyFile);
        }
    for (const AnyTable& table : tables)
        writeTableDbf(*copies.at(table.folder()), table.name(), resolvePath(folder, table.name() + ".DBF"));
}

ImportFolderHold::ImportFolderHold(std::unique_ptr<platform::LockFile> lock) : lock_(std::move(lock)) {}
ImportFolderHold::ImportFolderHold(ImportFolderHold&&) noexcept = default;
ImportFolderHold& ImportFolderHold::operator=(ImportFolderHold&&) noexcept = default;
ImportFolderHold::~ImportFolderHold() = default;

ImportFolderHold settleExchangeFolder(const QString& importFolder, const SwapStep& step)
{
    const SwapFolders swap(importFolder);
    auto lock = lockForSwap(swap);
    settleSwap(swap, step);
    return holdAfterSwap(std::move(lock));
}

ImportFolderHold unpackExchangeArchive(const QString& archive, const QString& importFolder, const SwapStep& step)
{
    const SwapFolders swap(importFolder);
    auto lock = lockForSwap(swap);
    settleSwap(swap, step);
    unpackBeside(archive, swap, step);
    if (!QDir().rename(swap.unpacking, swap.arrived)) {
        QDir(swap.unpacking).removeRecursively();
        throw FileError(swap.arrived, "nelze jej vytvořit.");
    }
    step();

    // The folder's files step aside until all of them are out; a file that will not go brings back those before it.
    createFolder(swap.old);
    step();
    if (const auto stuck = moveFiles(swap.target, QDir(swap.old), step)) {
        undoSwap(swap, step);
        throw FileError(swap.target.filePath(*stuck), "nelze jej smazat.");
    }
    if (!QDir().rename(swap.old, swap.replaced)) {
        undoSwap(swap, step);
        throw FileError(swap.replaced, "nelze jej vytvořit.");
    }
    step();

    // From here on a stop finishes the coming in of the archive's files. A file that will not come in is another
    // matter: those that came go back, and so do the folder's own, unless one will not move, which leaves the swap for
    // the next use to finish.
    if (const auto stuck = moveFiles(QDir(swap.arrived), swap.target, step)) {
        if (!moveFiles(swap.target, QDir(swap.arrived), step) && QDir().rename(swap.replaced, swap.old)) {
            step();
            undoSwap(swap, step);
        }
        throw FileError(swap.target.filePath(*stuck), "nelze jej nahradit.");
    }
    removeFolder(swap.arrived);
    step();
    removeFolder(swap.replaced);
    return holdAfterSwap(std::move(lock));
}

} // namespace obrix::admin

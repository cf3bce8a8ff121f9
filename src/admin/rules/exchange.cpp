#include "admin/rules/exchange.h"

#include "framework/data/tables/system.table.h"
#include "framework/formats/cab.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/store/snapshot.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QTemporaryDir>

namespace obrix::admin {

namespace {

/// A note is one line of a name and one of a date; anything much longer is not one.
constexpr qint64 largestNote = 64 << 10;

void requireSoundDatabase(const QString& folder, const QString& archive)
{
    const QString database = resolvePath(folder, Store::databaseFileName);
    if (!QFileInfo::exists(database))
        throw FileError(archive, "neobsahuje databázi.");
    if (!Snapshot(database).isSound())
        throw FileError(archive, "databáze v něm je poškozena.");
}

/// Moves the files `names` from one folder into another, all of them or none: when one will not go, those moved
/// before go back. Gives the name that would not go, or nothing.
std::optional<QString> moveFiles(const QDir& from, const QDir& to, const QStringList& names)
{
    for (qsizetype moved = 0; moved < names.size(); ++moved) {
        if (QFile::rename(from.filePath(names[moved]), to.filePath(names[moved])))
            continue;
        for (qsizetype back = moved - 1; back >= 0; --back)
            QFile::rename(to.filePath(names[back]), from.filePath(names[back]));
        return names[moved];
    }
    return std::nullopt;
}

/// A folder for the files of `folder` on their way in or out, beside it, so that they change places by renaming on one
/// disk.
std::unique_ptr<QTemporaryDir> besideFolder(const QString& folder, const QString& purpose)
{
    const QFileInfo info(QDir(folder).absolutePath());
    auto beside =
        std::make_unique<QTemporaryDir>(info.absolutePath() + "/." + info.fileName() + u'.' + purpose + "-XXXXXX");
    if (!beside->isValid())
        throw FileError(info.absolutePath(), "do složky nelze zapisovat.");
    return beside;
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

void writeFolderExport(Books& books, const QString& folder)
{
    QDir().mkpath(folder);
    const std::array<AnyTable, 9> tables{books.pokl,    books.pokladna, books.uctyb,   books.platby, books.predkb,
                                         books.drufakt, books.faktury,  books.hlaknif, books.plafa};
    for (const AnyTable& table : tables)
        formats::writeDbf(resolvePath(folder, table.name() + ".DBF"), table.dataset());
}

void unpackExchangeArchive(const QString& archive, const QString& importFolder)
{
    const auto unpacked = besideFolder(importFolder, "new");
    const QStringList names = formats::unpackCab({archive}, unpacked->path());
    requireSoundDatabase(unpacked->path(), archive);

    // The files that were there step aside until all of the archive's are in, and come back when one is not.
    const QDir target(importFolder);
    const auto previous = besideFolder(importFolder, "old");
    const QStringList old = target.entryList(QDir::Files | QDir::Hidden);
    if (const auto stuck = moveFiles(target, QDir(previous->path()), old))
        throw FileError(target.filePath(*stuck), "nelze jej smazat.");
    if (const auto stuck = moveFiles(QDir(unpacked->path()), target, names)) {
        if (moveFiles(QDir(previous->path()), target, old)) {
            previous->setAutoRemove(false);
            throw FileError(target.filePath(*stuck),
                            "nelze jej nahradit. Původní soubory složky jsou ve složce " + previous->path() + ".");
        }
        throw FileError(target.filePath(*stuck), "nelze jej nahradit.");
    }
}

} // namespace obrix::admin

#include "admin/rules/exchange.h"

#include "admin/rules/data_files.h"
#include "framework/data/tables/system.table.h"
#include "framework/formats/cab.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/store/snapshot.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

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

void unpackExchangeArchive(Station& station, const QString& archive, const QString& importFolder)
{
    const ScratchFolder scratch(station);
    const QStringList names = formats::unpackCab({archive}, scratch.path());
    requireSoundDatabase(scratch.path(), archive);

    QDir target(importFolder);
    for (const QString& name : target.entryList(QDir::Files | QDir::Hidden))
        if (!target.remove(name))
            throw FileError(target.filePath(name), "nelze jej smazat.");
    for (const QString& name : names)
        formats::copyFile(resolvePath(scratch.path(), name), target.filePath(name));
}

} // namespace obrix::admin

#include "shell/rules/first_start.h"

#include "admin/rules/cash_journal_repair.h"
#include "framework/data/books.h"
#include "framework/data/shipped.h"
#include "framework/data/users.h"
#include "framework/formats/files.h"
#include "framework/formats/variable_set.h"
#include "shell/rules/companies.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

namespace obrix::shell {
namespace {

const char* const firstCompanyFolder = "FIRMA1";
/// The settings file, which an administrator may have written before the first start.
const char* const settingsFile = "obrix.cfg";

/// The text of a settings file written beforehand, with the settings of `made` that it lacks added at its end.
QByteArray withMissingSettings(const QString& made, const QString& existing)
{
    QByteArray own = formats::readBytes(existing, 1 << 20);
    const formats::SavedValues there = formats::parseVariables(QString::fromUtf8(own), existing);
    formats::SavedValues missing = formats::parseVariables(QString::fromUtf8(formats::readBytes(made, 1 << 20)), made);
    std::erase_if(missing, [&](const auto& setting) { return there.contains(setting.first); });
    if (missing.empty())
        return own;
    return own + (own.isEmpty() || own.endsWith('\n') ? "" : "\n") + formats::variablesText(missing).toUtf8();
}

/// Whether something is at `path` that an installation would have to replace. An empty folder holds nothing to keep:
/// the year transfer, started first in the folder of a new year, leaves its CIS and PRAC so.
bool standsInTheWay(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isSymLink())
        return true;
    if (!entry.exists())
        return false;
    return !entry.isDir() || !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

template <class Row>
Table<Row> createTable(Store& store, const QString& folder)
{
    const Structure& structure = Row::structure();
    store.create(folder, structure.name(), structure.fields(), indexesOf(structure));
    return Table<Row>(store.table({folder}, structure.name()));
}

void fill(Station& station)
{
    Store& store = station.store;
    const QString common = station.commonFolder();
    for (const QString& folder : {common, station.workFolder(), station.path(firstCompanyFolder)})
        if (!QDir().mkpath(folder))
            throw FileError(folder, "složku nelze vytvořit");

    for (const QString& name : templateTables()) {
        const Declaration& table = *soubory(name);
        store.create(common, table.name, table.fields(), table.indexes);
        fillFromTemplate(store.table({common}, table.name));
    }
    createTable<Uzivatel>(store, common).append({.jm_cislo = 1, .admin = true, .p_obrix = rightsMemo(everyRight())});

    Table<Terminy> deadlines = createTable<Terminy>(store, station.startFolder);
    deadlines.transaction([&] {
        for (const Terminy& deadline : shipped<Terminy>("TERMINY"))
            deadlines.append(deadline);
    });

    Zq zq(station);
    Table<Cesty> list = createTable<Cesty>(store, common);
    nova_firma(zq, list, companyEntry("Moje firma", firstCompanyFolder));
    admin::storeNewInstallationRepairCode(station);
}

} // namespace

bool isFirstStart(Station& station)
{
    const auto isThere = [&](const char* name) { return standsInTheWay(station.path(name)); };
    return station.commonFolder() == station.path(templateFolder) &&
           std::ranges::none_of(std::array<const char*, 4>{templateFolder, "PRAC", firstCompanyFolder, "LOGIN.CFG"},
                                isThere) &&
           station.store.tableNames(station.startFolder).isEmpty();
}

void createInstallation(const Station& station)
{
    // Made aside and moved in when whole, so that a first start that fails can simply be tried again.
    const QTemporaryDir aside(station.path("instalace-XXXXXX"));
    if (!aside.isValid())
        throw FileError(station.startFolder, "nelze vytvořit složku (" + systemReason(errno) + ").");
    {
        Station installer(station.clock, station.interaction, station.name, aside.path());
        fill(installer);
    }
    // Nothing is moved in while anything stands in the way, so that a start that fails leaves the folder as it was.
    const QFileInfoList made = QDir(aside.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    std::optional<QByteArray> settings;
    for (const QFileInfo& entry : made) {
        const QString target = station.path(entry.fileName());
        if (!standsInTheWay(target))
            continue;
        if (entry.fileName() != settingsFile)
            throw FileError(target, "nelze vytvořit");
        settings = withMissingSettings(entry.filePath(), target);
    }
    if (settings)
        formats::writeBytes(station.path(settingsFile), *settings);
    for (const QFileInfo& entry : made) {
        const QString target = station.path(entry.fileName());
        if (settings && entry.fileName() == settingsFile)
            continue;
        // An empty folder gives way; rmdir removes nothing that has come into it meanwhile.
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            QDir().rmdir(target);
        if (!QDir().rename(entry.filePath(), target))
            throw FileError(target, "nelze vytvořit");
    }
}

} // namespace obrix::shell

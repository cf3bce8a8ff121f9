/*
 * Resolves the folder and file names of a running program against its start folder. `useCompany`
 * sets the relative search path, `searchFolders` makes it absolute, and `findFile` takes the first
 * match along it.
 */
#include "framework/data/station.h"

#include "framework/data/logs.h"
#include "framework/values/paths.h"

#include <QFileInfo>

namespace obrix::inline data {

Station::Station(const Clock& clock, Interaction& interaction, QString name, const QString& startFolder)
    : clock(clock), interaction(interaction), name(std::move(name)), startFolder(resolvePath(startFolder))
{
    // Fills the search path from the default `qccis`, so the path is ready before a company is
    // chosen.
    useCompany(qccis);
    store.openingFailed = [this](const QString& reason) { logError(*this, {ErrorNumber::file, reason}); };
}

QString Station::path(const QString& name) const
{
    return resolvePath(startFolder, name);
}

QStringList Station::searchFolders() const
{
    QStringList folders{startFolder};
    for (const QString& folder : searchPath)
        folders << path(folder);
    // The company folder may be the start folder or "PRAC" itself; the first occurrence stays, so
    // the order of the search is kept.
    folders.removeDuplicates();
    return folders;
}

QString Station::findFile(const QString& fileName) const
{
    for (const QString& folder : searchFolders())
        if (const QString file = resolvePath(folder, fileName); QFileInfo(file).isFile())
            return file;
    return {};
}

void Station::useCompany(const QString& folder, const QString& secondFolder)
{
    qccis = folder.trimmed();
    searchPath = {qccis, secondFolder.trimmed(), "PRAC"};
    // Without a second folder its entry is empty and is dropped here.
    searchPath.removeAll(QString());
}

} // namespace obrix::inline data

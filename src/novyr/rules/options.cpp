/*
 * Proposes values for the options form and turns what was typed into input for the transfer.
 * Options::of and periodsOfOldYear propose, the latter answering nullopt where it finds nothing
 * fit, while checkedTurn and checkedFolders throw a Refusal. periodsOfOldYear and checkedFolders
 * trim a typed folder before Station resolves it; previousYearSetting takes its folder as given.
 */
#include "novyr/rules/options.h"

#include "framework/data/aliases.h"
#include "framework/data/books.h"
#include "framework/data/interrupted_restore.h"
#include "framework/data/station.h"
#include "framework/values/errors.h"

#include <QDir>

namespace obrix::novyr {

Options Options::of(const TurnOfYear& turn)
{
    // Members not named here keep their defaults, so the new folder is "CIS" and the steps stay
    // on.
    return {.oldFolder = turn.oldFolder, .lastPeriod = turn.lastPeriod, .firstPeriod = turn.firstPeriod};
}

std::optional<std::pair<Period, Period>> periodsOfOldYear(Zq& zq, const QString& oldFolder, int newYear)
{
    Station& station = zq.station;
    if (oldFolder.trimmed().isEmpty())
        return std::nullopt;
    const QString folder = station.path(oldFolder.trimmed());
    // A folder whose restore was killed is not looked into before the run finishes the restore.
    if (!QFileInfo(folder).isDir() || holdsUnfinishedRestore(folder) || !station.store.exists(folder, "DOD"))
        return std::nullopt;
    std::optional<Dod> settings;
    try {
        Books old(zq, folder, Access::ReadOnly);
        settings = old.dod.all().first();
    } catch (const std::runtime_error&) {
        // Only a proposal: the transfer itself tells what is wrong with the old folder.
        return std::nullopt;
    }
    // An old year ending in 201112 is followed by 201201, which fits 2012; one ending in 201012
    // leads to 2011 and proposes nothing.
    if (!settings || settings->dobdu2.isEmpty() || settings->dobdu2.next().year() != newYear)
        return std::nullopt;
    return std::pair(settings->dobdu2, settings->dobdu2.next());
}

TurnOfYear checkedTurn(const Options& options)
{
    // A copy, so the typed periods replace the defaults here and not in the shared table.
    TurnOfYear turn = turnOfYear(options.newYear());
    turn.firstPeriod = options.firstPeriod;
    turn.lastPeriod = options.lastPeriod;
    return turn;
}

QString previousYearSetting(const Station& station, const QString& oldFolder)
{
    QString path = QDir(station.startFolder).relativeFilePath(station.path(oldFolder));
    if (!path.endsWith('/'))
        path += '/';
    // Checked after the slash is added, since the slash takes up a character of the field too.
    if (path.size() > Dod::Dcknihas.field().width)
        throw Refusal("Cesta " + oldFolder + " se do nastavení firmy nevejde.", Refusal::Style::Stop);
    return path;
}

Folders checkedFolders(const Station& station, const Options& options)
{
    if (options.oldFolder.trimmed().isEmpty() || options.newFolder.trimmed().isEmpty())
        throw Refusal("Zvolte složku starého i nového roku.", Refusal::Style::Stop);
    Folders folders{QDir::cleanPath(station.path(options.oldFolder.trimmed())),
                    QDir::cleanPath(station.path(options.newFolder.trimmed()))};
    // Links and letter case may make one folder look like two.
    const QString oldFound = QFileInfo(folders.old).canonicalFilePath(),
                  freshFound = QFileInfo(folders.fresh).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so without the isEmpty test two
    // different missing folders would count as one.
    const bool same =
        folders.old.compare(folders.fresh, Qt::CaseInsensitive) == 0 || (!oldFound.isEmpty() && oldFound == freshFound);
    if (same)
        throw Refusal("Složka nového roku musí být jiná než složka starého roku.", Refusal::Style::Stop);
    // Only the copy of the settings names the old folder there.
    if (options.codeLists)
        previousYearSetting(station, options.oldFolder.trimmed());
    return folders;
}

} // namespace obrix::novyr

/*
 * Runs the steps that end a session, on a Zq and Books opened for this purpose. The menu position,
 * the registry entry and the export each go through attempt() separately, so a failure in one does
 * not keep the next from running.
 */
#include "shell/rules/housekeeping.h"

#include "framework/data/books.h"
#include "framework/data/logs.h"
#include "framework/data/users.h"
#include "framework/formats/variable_set.h"
#include "shell/rules/station_registry.h"

#include <QDir>

namespace obrix::shell {
namespace {

void saveMenuPosition(Books& books)
{
    Station& station = books.station;
    const QString memo = formats::variablesText(formats::Variables{{"cffme", station.pmenu}, {"cffpo", station.ppol}});
    // Without a logged user there is no row to keep the position in, and nothing is saved.
    if (const auto user = loggedUser(books))
        books.uzivatel.edit(*user, [&](Uzivatel& row) { row.obrix = memo; });
}

/// Only this run's: another station that shares the start folder may not have printed its own yet.
void deleteChartPictures(Station& station)
{
    // The list is emptied as it is taken over, so a second call finds nothing to delete. A picture
    // that is already gone does no harm, as QFile::remove() only returns false.
    for (const QString& picture : std::exchange(station.chartPictures, {}))
        QFile::remove(picture);
}

} // namespace

void fkk(Station& station, const Commands& commands)
{
    Zq zq(station);
    Books books(zq);
    zq.attempt([&] { saveMenuPosition(books); });
    zq.chyba(QString("Ukončení programu uživatelem %1 %2").arg(station.uz_cislo).arg(station.uz_jmeno), "VADOVe");
    // Turned on for the logout record whatever it was before, and not set back afterwards.
    station.ukladat_akce = true;
    uloz_akci(books, "LOGOUT", "Odhlášení uživatele");
    zq.attempt([&] { removeFromRegistry(station); });
    if (commands.contains(automaticExport) && !station.findFile("export_qpt.cfg").isEmpty())
        zq.attempt([&] { commands.at(automaticExport)(books); });
    deleteChartPictures(station);
}

} // namespace obrix::shell

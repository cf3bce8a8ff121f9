/*
 * Takes a station from the command line switch to an open company. The folders come first, then
 * the other settings, the installation, the registration, the login and the choice of company, and
 * the steps hand on their results through the one `Station`. A login or a company choice that is
 * turned down ends the run with an empty optional, and `startUp` gives the same answer when an
 * attempt fails.
 */
#include "shell/start_up.h"

#include "admin/rules/data_files.h"
#include "framework/data/books.h"
#include "framework/data/logs.h"
#include "framework/store/scratch_folder.h"
#include "framework/ui/login.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "shell/forms/company_list.h"
#include "shell/forms/dialogs.h"
#include "shell/rules/companies.h"
#include "shell/rules/first_start.h"
#include "shell/rules/settings_files.h"
#include "shell/rules/station_registry.h"

namespace obrix::shell {
namespace {

/// Without its folders the program would work on the wrong data, so a damaged `icesty.cfg` ends the start-up.
void findFolders(Zq& zq, const Switch& option)
{
    Station& station = zq.station;
    if (option.pathDialog && ui::jistota(zq, "Nastavit počáteční cestu pro hledání souborů ?", true, "OBRIX")) {
        restoreFolders(station);
        if (fmcesty(zq))
            saveFolders(station);
    }
    // Runs with and without the dialog. After it, the station takes the folders from the file once
    // more, whether the dialog was confirmed or not.
    restoreFolders(station);
}

/// The defaults serve in place of a damaged file.
void restoreOtherSettings(Zq& zq)
{
    Station& station = zq.station;
    // Each file has its own attempt, so a damaged `tisk.cfg` does not keep `obrix.cfg` from being
    // read. The order matters: the overrides must come last to win.
    for (const auto restore : {restorePrintSettings, restoreOverrides})
        zq.attempt([&] { ui::refusingFileErrors([&] { restore(station); }); });
    // Waits for both files, since either of them can set the two values.
    if (station.cftvd == 0)
        station.cftvd = station.cftpd;
    // The footer depends on the language and on `zq_verze`, and `obrix.cfg` may change both.
    station.zqtext = station.zqtextfa = ui::programFooter(station.txjazyk, station.zq_verze);
}

bool logUserIn(Zq& zq)
{
    Books common(zq);
    if (!logInHere(common))
        return false;
    zq.chyba(QString("Přihlášení uživatele %1 %2").arg(zq.station.uz_cislo).arg(zq.station.uz_jmeno), "VADOVe");
    if (!common.uzivatel.hasField(u"CERT_PSW"))
        ui::oznam(zq, "Zazálohujte a proveďte opravu struktur.");
    return true;
}

std::optional<Started> start(Zq& zq, const Switch& option)
{
    Station& station = zq.station;
    // Set before the settings are read, so that a `txjazyk` in `obrix.cfg` wins over the switch.
    station.txjazyk = option.language;
    admin::removeAbandonedScratchFolders(station);
    removeAbandonedScratchFolders();
    ui::refusingFileErrors([&] { findFolders(zq, option); });
    restoreOtherSettings(zq);
    // `obrix.cfg` may still replace `ccfcis`, so this must follow the restores.
    station.useCompany(station.ccfcis);
    if (isFirstStart(station))
        ui::refusingFileErrors([&] { createInstallation(station); });
    // Follows the installation, because it returns without an entry while the common folder does
    // not exist.
    prihlas_stanici(station);
    if (!logUserIn(zq))
        return std::nullopt;

    const QString listFolder = findCompanyList(station);
    if (listFolder.isEmpty())
        ui::oznam(zq, "Nenašel jsem soubor CESTY. Spuštěna monoverze");
    else if (!nastfm(zq, listFolder))
        return std::nullopt;

    Books books(zq);
    openCompany(books);
    uloz_akci(books, "LOGIN", "Přihlášení uživatele");
    return Started{listFolder};
}

} // namespace

bool logInHere(Books& books)
{
    if (!ui::login(books))
        return false;
    const Station& station = books.station;
    // A user without a name is known by his number.
    const QString name =
        station.uz_jmeno.trimmed().isEmpty() ? "č. " + QString::number(station.uz_cislo) : station.uz_jmeno.trimmed();
    // The mark is derived from the user's number, so it can be set only after the login has filled
    // that in.
    if (markLoggedUser(books.station))
        ui::warn(books, "Uživatel " + name + " je na této stanici již přihlášen v jiném okně programu.", "Upozornění");
    return true;
}

Switch::Switch(const QString& text)
{
    const QString name = text.toUpper();
    pathDialog = name == "/I";
    // Upper case or lower case makes no difference: "/d" gives 1 and "/E" gives 2. "/I", an empty
    // text and an unknown switch leave 0.
    language = name == "/N" || name == "/D" ? 1 : name == "/A" || name == "/E" ? 2 : 0;
}

std::optional<Started> startUp(Station& station, const Switch& option)
{
    Zq zq(station);
    std::optional<Started> started;
    bool quit = false;
    const bool held = zq.attempt([&] {
        try {
            started = start(zq, option);
        } catch (const ProgramEnd&) {
            // Noted before the exception goes on to `attempt`. When `station.ended` is set
            // already, the rows are not blanked from here.
            quit = !station.ended;
            throw;
        }
    });
    // The end of the desktop session before the main form: this station runs no longer, and the others may know it.
    if (quit)
        zq.attempt([&] { removeFromRegistry(station); });
    return held ? started : std::nullopt;
}

} // namespace obrix::shell

/*
 * Fetches a small version file over FTP and tells the user whether it names a newer version than
 * the running one. aktual prepares the settings and opens fmakt, whose button starts stahni; that
 * clears old copies, fetches and reads the file, and hands its text to aktweb for display. Only
 * the version file is fetched, and no program is installed.
 */
#include "admin/forms/update_check.h"

#include "admin/rules/update_check.h"
#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "masterdata/forms/ftp_connection.h"

namespace obrix::admin {

using namespace ui;

namespace {

void aktweb(Books& books, const QString& text)
{
    OfferedVersion offered = readVersionFile(text);
    // Decides only the closing label; the details of the offered version are shown in both cases.
    const bool newer = isNewer(offered.verze, books.station.zq_verze);
    Form form(books, "Popis aktualizace");
    form.row("Verze:", shown(offered.verze).chars(10));
    form.row("Ze dne:", shown(offered.datum).chars(10), "Čas:", shown(offered.cas).chars(10));
    form.row("Velikost souboru:", shown(offered.velikost).chars(12));
    form.row(memo(offered.popis, 8).readOnly().chars(60).named("Popis"));
    form.row(newer ? label("Je k dispozici nová verze programu!", TextStyle::Good)
                   : label("Není k dispozici nová verze programu!", TextStyle::Alert));
    form.buttons(closeButton());
    form.run();
}

/// Removes the files of the last check, whatever the case of their names.
void removeEarlier(const QString& folder)
{
    // The names are listed and compared one by one, because a removal by a fixed name would miss
    // another spelling on a file system that tells upper from lower case.
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare("obrix.zip", Qt::CaseInsensitive) == 0 ||
            name.compare(versionFileName, Qt::CaseInsensitive) == 0)
            dir.remove(name);
}

/// Fetches the version file and shows it. False when it could not be had.
bool stahni(Books& books, const UpdateSettings& settings)
{
    notice(books, "Nastavení stahování ");
    const QString work = books.station.workFolder();
    QDir().mkpath(work);
    // Done before the fetch, so that a copy left by the last check is not taken for the new one.
    removeEarlier(work);

    notice(books, "Otevírání FTP ");
    auto ftp = masterdata::connectOrTell(books, settings.login(books.station));
    if (!ftp)
        return false;
    notice(books, "Stahování obrix.id");
    ftp->changeFolder({});
    const auto fetched = ftp->fetch(versionFileName, work, largestVersionFile);
    // Drops the connection before any box opens, so that it is not held while the user reads.
    ftp.reset();
    books.zq.clearWait();
    if (fetched == platform::FtpConnection::Fetched::Failed) {
        stop(books, "Soubor obrix.id nebyl nalezen.", "Aktualizace.");
        return false;
    }
    const QString copy = QDir(work).filePath(versionFileName);
    std::optional<QString> text;
    // A failed fetch has returned above. Only a whole file is read; any other outcome leaves the
    // text empty, so the copy is deleted and reported as no version description. The fetch and the
    // read share one size limit.
    if (fetched == platform::FtpConnection::Fetched::Whole)
        refusingFileErrors([&] { text = versionFileText(formats::readBytes(copy, largestVersionFile)); });
    if (!text) {
        QFile::remove(copy);
        stop(books, "Soubor obrix.id není popisem verze.", "Aktualizace.");
        return false;
    }
    aktweb(books, *text);
    return true;
}

void fmakt(Books& books, UpdateSettings& settings)
{
    Form form(books, "Aktualizace programu z Internetu");
    form.row("Cesta k EXE souboru:", shown(books.station.ccfexe).chars(40));
    form.row("Aktuální verze:", shown(books.station.zq_verze).chars(10));
    form.row(check(settings.akt_pripojit, "Telefonické připojení")
                 .tip("Zatrhněte, pokud se má vytáčet spojení k Internetu")
                 .tabStop());
    // The result of stahni is not used here, since it shows its failures itself.
    form.buttons(button("uložit", [&] { settings.save(books.station); }),
                 okButton("Zjistit dostupnou verzi", [&] { stahni(books, settings); }), cancelButton());
    form.run();
}

} // namespace

void aktual(Books& books)
{
    prginit(books);
    // A path of only "..\" counts as none. It is cleared in the station itself, so the form and
    // whatever reads it later see an empty path.
    if (books.station.ccfexe == "..\\")
        books.station.ccfexe.clear();
    UpdateSettings settings = UpdateSettings::load(books.station);
    settings.sealStoredPassword(books.station);
    fmakt(books, settings);
}

} // namespace obrix::admin

#include "admin/forms/exchange.h"

#include "admin/forms/backup.h"
#include "admin/forms/failure.h"
#include "admin/rules/exchange.h"
#include "framework/data/drives.h"
#include "framework/data/ftp_password.h"
#include "framework/formats/files.h"
#include "framework/store/scratch_folder.h"
#include "framework/ui/messages.h"
#include "framework/values/paths.h"
#include "masterdata/forms/ftp_connection.h"

namespace obrix::admin {

namespace {

void exportToFolder(Books& books);

/// The login and the exchange folder, read again after the backup. No value when the settings cannot be read.
std::optional<std::pair<platform::FtpLogin, QString>> settingsAfterBackup(Books& books)
{
    try {
        return std::pair{ftpLogin(books), books.dodn.row().ftp_fld.trimmed() + u'/'};
    } catch (const Error& error) {
        books.zq.chyba(error.what(), "xexport");
        return std::nullopt;
    }
}

bool sendOverFtp(Books& books)
{
    Station& station = books.station;
    forgetStations(station);
    // The pair is made and sent from a folder of this send's own, under the very names that the receiver asks the
    // server for, also beside files of another case among the archives. It is kept among them too; another copy of the
    // program that sends meanwhile from this start folder puts its pair there in place of this one, never into what
    // this one sends.
    const QString archives = station.path("ZALOHA_AUT");
    std::optional<store::ScratchFolder> own;
    const auto makeOwn = [&] {
        QDir().mkpath(archives);
        store::removeAbandonedScratchFoldersAmong(archives);
        own.emplace(archives);
    };
    if (!succeeds(books.zq, packingFailed, "Automatiká záloha", makeOwn) ||
        !zaloha_aut(books, exchangeBase, own->path())) {
        ui::stop(books, "Odeslání se nezdařilo.");
        return false;
    }
    const QString note = own->filePath(exchangeNoteName);
    formats::writeBytes(note, exchangeNote(station.clock.now()));
    for (const char* file : {exchangeArchive, exchangeNoteName})
        formats::copyFile(own->filePath(file), QDir(archives).filePath(file));
    const auto settings = settingsAfterBackup(books);
    if (!settings) {
        ui::stop(books, "Odeslání skončilo s chybou - nepodařilo se otevřít soubor DODN.DBF.");
        exportToFolder(books);
        return false;
    }
    const auto& [login, folder] = *settings;

    ui::notice(books, "Odesílám zálohu přes FTP.");
    auto ftp = masterdata::connectOrTell(books, login);
    if (!ftp)
        return false;
    masterdata::noteWhatItLeaves(books, *ftp);
    // The note goes first: the receiver reads it before it fetches the archive.
    for (const auto& [file, failure] :
         {std::pair{exchangeNoteName, "Odeslání skončilo s chybou - nepodařilo se odeslat soubor OBRIX_ZAL.TXT."},
          {exchangeArchive, "Odeslání skončilo s chybou - nepodařilo se odeslat soubor OBRIX_ZAL.CAB."}}) {
        if (!ftp->upload(own->filePath(file), folder)) {
            // The new note must not stay beside an earlier archive, which the receiver would take for this one.
            if (QString(file) == exchangeArchive)
                ftp->remove(exchangeNoteName, folder);
            ftp.reset();
            books.zq.clearWait();
            ui::stop(books, failure);
            return false;
        }
    }
    ftp.reset();
    books.zq.clearWait();
    ui::oznam(books, "Data byla odeslána.");
    return true;
}

void exportToFolder(Books& books)
{
    if (!books.zq.jistota("Exportovat data do složky POSL_DATA#a zabalit do složky POSLAT ?")) {
        ui::oznam(books, "Export nebyl proveden.");
        return;
    }
    const QString copies = books.station.path("POSL_DATA");
    QDir().mkpath(books.station.path("POSLAT"));
    writeFolderExport(books, copies);
    zuloz(books, copies, "POSLAT");
}

/// Puts a copy of a downloaded file into the download folder under its own name, in place of an earlier one. A copy
/// that cannot be made is written in the error log: the pack itself has come.
void keepInDownloads(Books& books, const QString& file, const QString& downloads)
{
    try {
        formats::copyFile(file, resolvePath(downloads, QFileInfo(file).fileName()));
    } catch (const FileError& error) {
        books.zq.chyba(error.what(), "ximport");
    }
}

/// Downloads the note into `folder` and, when the user wants the pack it tells of, the archive, keeping a copy of
/// each in `downloads`. True when the archive came.
bool downloadPack(Books& books, platform::FtpConnection& ftp, const QString& folder, const QString& downloads)
{
    ftp.changeFolder(books.dodn.row().ftp_fld.trimmed());
    const QString note = resolvePath(folder, exchangeNoteName);
    // A server that goes on sending is stopped where no note can reach, and nothing of what it sent stays.
    const auto fetched = ftp.fetch(exchangeNoteName, folder, largestNote);
    if (fetched == platform::FtpConnection::Fetched::TooLarge) {
        ui::stop(books, FileError(note, "je příliš velký.").text());
        return false;
    }
    if (fetched != platform::FtpConnection::Fetched::Whole) {
        ui::stop(books, "Nestáhl se soubor OBRIX_ZAL.TXT.");
        return false;
    }
    if (!QFileInfo::exists(note)) {
        ui::stop(books, "Nestáhl se soubor OBRIX_ZAL.TXT - není na disku.");
        return false;
    }
    QString text;
    try {
        text = readExchangeNote(note);
    } catch (const FileError& error) {
        ui::stop(books, error.text());
        return false;
    }
    keepInDownloads(books, note, downloads);
    books.zq.clearWait();
    if (!ui::jistota(books, text + "\n\nObnovit data z této zálohy ?", true))
        return false;
    if (!ftp.download(exchangeArchive, folder)) {
        ui::stop(books, "Nestáhl se soubor OBRIX_ZAL_1.CAB");
        return false;
    }
    return true;
}

/// The import folder of the settings, or no value after telling why it cannot serve.
std::optional<QString> importFolder(Books& books, const QString& downloads)
{
    const QString setting = books.dodn.row().imp_fld.trimmed();
    if (setting.isEmpty()) {
        ui::stop(books, "Zadejte složku, kam se rozbalí data.");
        return std::nullopt;
    }
    const QString folder = books.station.path(setting);
    if (!QFileInfo(folder).isDir()) {
        ui::stop(books, "Složka pro rozbalení dat - " + setting + " neexistuje.");
        return std::nullopt;
    }
    // Emptying it must never take the books of this installation, nor the pack just fetched.
    if (isDataFolder(books.zq, folder) ||
        QDir::cleanPath(folder).compare(QDir::cleanPath(downloads), Qt::CaseInsensitive) == 0) {
        ui::stop(books, "Složka pro rozbalení dat - " + setting + " nelze použít.");
        return std::nullopt;
    }
    return folder;
}

} // namespace

bool xexport(Books& books)
{
    prginit(books);
    books.open(books.dodn);
    if (books.dodn.row().ftp_ano)
        return sendOverFtp(books);
    exportToFolder(books);
    return false;
}

bool ximport(Books& books, const QString& downloadFolder, std::optional<ImportFolderHold>* hold)
{
    books.open(books.dodn);
    if (!books.dodn.row().ftp_ano) {
        ui::stop(books, "Stahování zálohy z internetu není povoleno.");
        return false;
    }
    ui::notice(books, "Stahuji zálohu dat z FTP.");
    auto ftp = masterdata::connectOrTell(books, ftpLogin(books));
    if (!ftp)
        return false;
    const QString downloads = books.station.path(downloadFolder);
    // The pair comes into a folder of this fetch's own, so that the archive unpacked is the one of the note shown,
    // also when another copy of the program fetches meanwhile; it is kept in the download folder afterwards.
    std::optional<store::ScratchFolder> own;
    const bool made = succeeds(books.zq, "Nestáhl se soubor OBRIX_ZAL.TXT.", "", [&] {
        QDir().mkpath(downloads);
        store::removeAbandonedScratchFoldersAmong(downloads);
        own.emplace(downloads);
    });
    const bool fetched = made && downloadPack(books, *ftp, own->path(), downloads);
    ftp.reset();
    books.zq.clearWait();
    if (!fetched)
        return false;
    // The download folder holds the pair that came, whatever becomes of the unpacking: never the new note beside an
    // earlier archive.
    keepInDownloads(books, own->filePath(exchangeArchive), downloads);

    ui::notice(books, "Probíhá rozbalení souboru.");
    const auto folder = importFolder(books, downloads);
    if (!folder)
        return false;
    const bool unpacked = succeeds(books.zq, "Zálohu se nepodařilo rozbalit.", "", [&] {
        ImportFolderHold unpackedHold = unpackExchangeArchive(own->filePath(exchangeArchive), *folder);
        if (hold)
            hold->emplace(std::move(unpackedHold));
    });
    books.zq.clearWait();
    return unpacked;
}

} // namespace obrix::admin

#include "invoices/forms/transfer.h"

#include "framework/data/drives.h"
#include "framework/data/ftp_password.h"
#include "framework/formats/cab.h"
#include "framework/formats/files.h"
#include "framework/ui/messages.h"
#include "invoices/forms/entry_pickers.h"
#include "invoices/rules/transfer.h"
#include "masterdata/forms/ftp_connection.h"
#include "masterdata/rules/settings.h"

namespace obrix::invoices {

namespace {

const char* const sendingFolder = "send_ftp";
const char* const packingFolder = "send_ftp1";
const char* const receivedFolder = "rec_ftp";
const char* const unpackingFolder = "rec_ftp1";
const char* const readFolder = "rec_bak";

QString folderOf(Books& books, const char* name)
{
    const QString folder = books.station.path(name);
    QDir().mkpath(folder);
    return folder;
}

void emptyFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!dir.remove(name))
            throw FileError(dir.filePath(name), "nelze jej smazat.");
}

void tellRead(Books& books, const PairRead& read)
{
    if (read.skipped > 0)
        ui::oznam(books, "Již načtené faktury nebyly přidány: " + QString::number(read.skipped) + ".");
}

/// Reads the pair of the folder into the buffer and tells what was left out.
void readInto(Books& books, const Buffer& buffer, const QString& folder)
{
    ui::notice(books, "Připravuji data pro přenos");
    const PairRead read = readPair(books, buffer, folder);
    books.zq.clearWait();
    tellRead(books, read);
}

QString serverFolder(Books& books)
{
    return books.dodn.row().ftp_fld.trimmed() + u'/';
}

/// The names of the archives that the server holds already, so that no one of them is written over.
QStringList archivesOnServer(platform::FtpConnection& ftp, const QString& folder)
{
    QStringList names;
    try {
        if (const auto files = ftp.list(folder, "*.cab"))
            for (const platform::FtpFile& file : *files)
                names << file.name;
    } catch (const Refusal&) {
        // The upload will tell that the folder is missing.
    }
    return names;
}

/// Downloads every archive of unsaved invoices, deleting it on the server, and tells how each went.
void downloadArchives(Books& books, platform::FtpConnection& ftp, const QString& into)
{
    std::optional<std::vector<platform::FtpFile>> files;
    try {
        files = ftp.list(serverFolder(books), "*.cab");
    } catch (const Refusal& refusal) {
        books.zq.show(refusal);
        return;
    }
    if (!files)
        return;
    // Named apart from every archive that the picker offers, a loose one of before too, and from those read.
    QStringList taken = receivedArchiveFolders(books.station);
    taken << into << folderOf(books, readFolder);
    QString report = "Staženo:";
    for (const platform::FtpFile& file : *files) {
        const bool downloaded = isInvoiceArchive(file.name) &&
                                ftp.fetch(file.name, into, platform::largestDownload,
                                          freeArchiveName(taken, file.name)) == platform::FtpConnection::Fetched::Whole;
        // It came whether or not the server lets it be deleted; one that keeps it comes again, and its invoices are
        // not taken twice.
        if (downloaded)
            ftp.remove(file.name, serverFolder(books));
        report += u'\n' + file.name +
                  (downloaded ? QString::number(file.size).rightJustified(10, QChar(0x00A0)) + QChar(0x00A0) +
                                    file.created.toString(u"dd.MM.yyyy\u00A0hh:mm:ss")
                              : QString(" nestažen."));
    }
    ui::oznam(books, report);
}

/// Where this company's archives are received and unpacked: inside the shared folder, its own, so that two companies
/// receiving at once never take or empty each other's.
QString companyFolderOf(Books& books, const char* name)
{
    const QString folder = masterdata::companyFolderIn(books.station, name);
    QDir().mkpath(folder);
    return folder;
}

/// Unpacks a received archive and moves it among those that were read, even when it cannot be unpacked.
void unpackReceived(Books& books, const QString& name)
{
    QString archive;
    for (const QString& folder : receivedArchiveFolders(books.station))
        if (archive = QDir(folder).filePath(name); QFileInfo::exists(archive))
            break;
    const QString unpacked = companyFolderOf(books, unpackingFolder);
    emptyFolder(unpacked);
    const auto keepAsRead = [&] {
        const QString read = folderOf(books, readFolder);
        const QString kept = QDir(read).filePath(freeArchiveName({read}, name));
        formats::copyFile(archive, kept);
        if (QFileInfo::exists(kept))
            QFile::remove(archive);
    };
    try {
        formats::unpackCab({archive}, unpacked);
    } catch (const FileError&) {
        emptyFolder(unpacked);
        keepAsRead();
        throw;
    }
    keepAsRead();
}

} // namespace

void exportToFolder(Books& books, const Buffer& buffer)
{
    if (!buffer.rows.all().exists())
        throw Refusal("Soubor pořízených faktur je prázdný");
    const auto folder = ui::pickFolder(books, "Vyberte složku pro export:", driveFolder(books.station, u'A'));
    if (!folder)
        return;
    ui::notice(books, "Připravuji data pro přenos");
    ui::refusingFileErrors([&] { writePair(buffer, buffer.rows.rows(), *folder); });
    books.zq.clearWait();
}

bool importFromFolder(Books& books, const Buffer& buffer)
{
    const auto folder = ui::pickFolder(books, "Vyberte složku pro import:", driveFolder(books.station, u'A'));
    if (!folder)
        return false;
    readInto(books, buffer, *folder);
    return true;
}

void prepareSending(Books& books, const Buffer& buffer, bool onlyMarked)
{
    folderOf(books, sendingFolder);
    const QString pair = folderOf(books, packingFolder);
    emptyFolder(pair);
    writePair(buffer, rowsToSend(buffer, onlyMarked), pair);
}

bool send_ftp(Books& books, const Buffer& buffer)
{
    ui::waitNotice(books, "Zabalení souborů");
    auto ftp = masterdata::connectOrTell(books, ftpLogin(books));
    if (!ftp)
        return false;
    const QString target = serverFolder(books);
    const QString archives = folderOf(books, sendingFolder);
    const QString base =
        archiveBase(archivePrefix(buffer), books.station.clock.now(), archives, archivesOnServer(*ftp, target));
    const PairFiles pair = pairFiles(buffer);
    const QDir packing(folderOf(books, packingFolder));
    QString archive;
    try {
        ui::ProgressWindow window(books, books.station.msgcap);
        const auto progress = [&](const formats::PackStep& step) { window.report(step.done, step.total); };
        archive = formats::packCab(QDir(archives).filePath(base),
                                   {packing.filePath(pair.invoices), packing.filePath(pair.lines)},
                                   {.ending = ".cab", .progress = progress})
                      .front();
    } catch (const FileError& error) {
        books.zq.clearWait();
        books.zq.chyba(QString("Chyba při komprimaci - záloha nebyla vytvořena ! ") + error.what(), "send_ftp");
        ui::stop(books, "Chyba při komprimaci - záloha nebyla vytvořena !", "Automatiká záloha");
        return false;
    }
    const bool sent = ftp->upload(archive, target);
    ftp.reset();
    books.zq.clearWait();
    if (!sent) {
        ui::stop(books, "Soubor " + QFileInfo(archive).fileName() + " nebyl odeslán.");
        return false;
    }
    ui::oznam(books, "Data byla odeslána.");
    return true;
}

bool receive_ftp(Books& books, const Buffer& buffer)
{
    for (const char* name : {sendingFolder, packingFolder, receivedFolder, unpackingFolder, readFolder})
        folderOf(books, name);
    auto ftp = masterdata::connectOrTell(books, ftpLogin(books));
    if (!ftp)
        return false;
    downloadArchives(books, *ftp, companyFolderOf(books, receivedFolder));
    ftp.reset();

    const auto chosen = vyber_cab(books, archivePrefix(buffer));
    if (!chosen)
        return false;
    ui::refusingFileErrors([&] { unpackReceived(books, *chosen); });
    readInto(books, buffer, companyFolderOf(books, unpackingFolder));
    return true;
}

} // namespace obrix::invoices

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

/// Removes the loose files, and leaves the scratch folders of the programs that send or receive at this moment, with
/// the lock file beside each, which tells that it is in use.
void emptyFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!(name.endsWith(".lock") && QFileInfo(dir.filePath(name.chopped(5))).isDir()) && !dir.remove(name))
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

/// Moves an archive among those sent under the first name of the minute that neither they nor `taken` have. The
/// move replaces nothing, so another copy of the program that names its archive in the same minute gets the next.
QString placeSent(const QString& archive, const QString& prefix, const QDateTime& now, const QString& folder,
                  QStringList& taken)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = archiveBase(prefix, now, folder, taken) + "_1.cab";
        const QString placed = QDir(folder).filePath(name);
        if (QFile::rename(archive, placed))
            return placed;
        taken << name;
    }
    throw FileError(archive, "nelze jej přesunout do složky " + folder + ".");
}

/// Puts the archive on the server under a name that no archive has there yet, renaming it among those sent when
/// another installation has sent one of that name meanwhile. False when it did not go.
bool upload(platform::FtpConnection& ftp, QString& archive, const QString& target, const QString& prefix,
            const QDateTime& now, QStringList& taken)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QFileInfo(archive).fileName();
        const auto placed = ftp.uploadAsNew(archive, target, name);
        if (placed != platform::FtpConnection::Placed::Taken)
            return placed == platform::FtpConnection::Placed::Placed;
        taken << name;
        archive = placeSent(archive, prefix, now, QFileInfo(archive).path(), taken);
    }
    return false;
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
        const QString local = isInvoiceArchive(file.name) ? freeArchiveName(taken, file.name) : QString();
        const bool downloaded = !local.isEmpty() && ftp.fetch(file.name, into, platform::largestDownload, local) ==
                                                        platform::FtpConnection::Fetched::Whole;
        // It came whether or not the server lets it be deleted; one that keeps it comes again, and its invoices are
        // not taken twice.
        if (downloaded)
            ftp.remove(file.name, serverFolder(books));
        // The size is that of what came, which a server that tells no sizes tells nobody.
        report +=
            u'\n' + file.name +
            (downloaded
                 ? QString::number(QFileInfo(QDir(into).filePath(local)).size()).rightJustified(10, QChar(0x00A0)) +
                       QChar(0x00A0) + file.created.toString(u"dd.MM.yyyy\u00A0hh:mm:ss")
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

/// Unpacks a received archive and moves it among those that were read, even when it cannot be unpacked. The pair goes
/// into a folder of this program's own, which another copy of the program receiving at the same time does not empty.
std::unique_ptr<ScratchFolder> unpackReceived(Books& books, const QString& name)
{
    QString archive;
    for (const QString& folder : receivedArchiveFolders(books.station))
        if (archive = QDir(folder).filePath(name); QFileInfo::exists(archive))
            break;
    const QString unpacking = companyFolderOf(books, unpackingFolder);
    emptyFolder(unpacking);
    removeAbandonedScratchFolders(unpacking);
    auto scratch = std::make_unique<ScratchFolder>(unpacking);
    const QString unpacked = scratch->path();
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
        keepAsRead();
        throw;
    }
    keepAsRead();
    return scratch;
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

SendingPair prepareSending(Books& books, const Buffer& buffer, bool onlyMarked)
{
    folderOf(books, sendingFolder);
    const QString packing = folderOf(books, packingFolder);
    emptyFolder(packing);
    removeAbandonedScratchFolders(packing);
    auto pair = std::make_unique<ScratchFolder>(packing);
    writePair(buffer, rowsToSend(buffer, onlyMarked), pair->path());
    return pair;
}

bool send_ftp(Books& books, const Buffer& buffer, const SendingPair& pair)
{
    ui::waitNotice(books, "Zabalení souborů");
    auto ftp = masterdata::connectOrTell(books, ftpLogin(books));
    if (!ftp)
        return false;
    masterdata::noteWhatItLeaves(books, *ftp);
    const QString target = serverFolder(books);
    const QString archives = folderOf(books, sendingFolder);
    const QString prefix = archivePrefix(buffer);
    const QDateTime now = books.station.clock.now();
    QStringList taken = archivesOnServer(*ftp, target);
    const PairFiles files = pairFiles(buffer);
    QString archive;
    try {
        ui::ProgressWindow window(books, books.station.msgcap);
        const auto progress = [&](const formats::PackStep& step) { window.report(step.done, step.total); };
        // Packed beside the pair, and named once whole.
        const QString packed = formats::packCab(pair->filePath(archiveBase(prefix, now, archives, taken)),
                                                {pair->filePath(files.invoices), pair->filePath(files.lines)},
                                                {.ending = ".cab", .progress = progress})
                                   .front();
        archive = placeSent(packed, prefix, now, archives, taken);
    } catch (const FileError& error) {
        books.zq.clearWait();
        books.zq.chyba(QString("Chyba při komprimaci - záloha nebyla vytvořena ! ") + error.what(), "send_ftp");
        ui::stop(books, "Chyba při komprimaci - záloha nebyla vytvořena !", "Automatiká záloha");
        return false;
    }
    bool sent = false;
    ui::refusingFileErrors([&] { sent = upload(*ftp, archive, target, prefix, now, taken); });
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
    std::unique_ptr<ScratchFolder> unpacked;
    ui::refusingFileErrors([&] { unpacked = unpackReceived(books, *chosen); });
    readInto(books, buffer, unpacked->path());
    return true;
}

} // namespace obrix::invoices

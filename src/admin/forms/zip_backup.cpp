/*
 * Packs chosen kinds of files from a data folder into one ZIP archive and restores the data from
 * it. The kinds must be added before vytvor_zalohu, which packs them in that order and measures
 * progress by their sizes. The file names are listed again at packing time, so the sizes are only
 * an estimate by then. A restore does not use the list of kinds.
 */
#include "admin/forms/zip_backup.h"

#include "admin/forms/failure.h"
#include "admin/rules/data_files.h"
#include "framework/formats/zip.h"
#include "framework/ui/messages.h"

namespace obrix::admin {

zip_zaloha::zip_zaloha(Zq& zq, const QString& cesta_data, const QString& nazev_souboru)
    : zq_(zq), folder_(zq.station.path(cesta_data)), archive_(zq.station.path(nazev_souboru))
{}

void zip_zaloha::pridej_typ(const QString& pattern)
{
    const QStringList names = namesOf(pattern);
    if (names.isEmpty())
        return;
    Kind& kind = kinds_.emplace_back(Kind{pattern});
    // Each file is rounded up to whole units of 1000 bytes: 1 byte and 1000 bytes both count as 1,
    // 1001 bytes as 2 and an empty file as 0.
    for (const QString& name : names)
        kind.kilobytes += (QFileInfo(QDir(folder_), name).size() + 999) / 1000;
}

qint64 zip_zaloha::pocet_kb() const
{
    qint64 total = 0;
    for (const Kind& kind : kinds_)
        total += kind.kilobytes;
    return total;
}

bool zip_zaloha::vytvor_zalohu()
{
    const QString title = "Uložení dat do zálohy";
    const QString failure = "Nepodařilo se vytvořit soubor " + archive_ + ".\nZáloha dat nebude provedena.";
    if (succeeds(zq_, failure, title, [&] { pack(); }))
        return true;
    // Follows the box with the reason that succeeds has already shown.
    ui::stop(zq_, packingFailed, title);
    return false;
}

bool zip_zaloha::obnov_ze_zalohy()
{
    return succeeds(zq_, "Data ze zálohy nebyla obnovena !", {}, [&] {
        // Taken before the unpacking and held to the end of the lambda, so that it covers the
        // whole restore.
        const Lock alone = holdForRestore(zq_.station, folder_);
        const ScratchFolder unpacked(zq_.station);
        // The archive may hold other kinds of files as well, which are no part of the books.
        const QStringList names = formats::unpackZip(archive_, unpacked.path(), isDataFile);
        restoreFiles(zq_.station, unpacked, names, archive_, folder_);
    });
}

QStringList zip_zaloha::namesOf(const QString& pattern) const
{
    QStringList names = QDir(folder_).entryList({pattern}, QDir::Files);
    // The archive may lie among the data, and its unfinished successor beside it.
    names.removeIf(
        [&](const QString& name) { return staysInFolder(name) || QDir(folder_).filePath(name).startsWith(archive_); });
    return names;
}

void zip_zaloha::pack()
{
    ui::ProgressWindow window(zq_, "Zálohování dat");
    formats::ZipWriter zip(archive_);
    const ScratchFolder scratch(zq_.station);
    QStringList packed;
    qint64 done = 0;
    for (const Kind& kind : kinds_) {
        window.setText("Zálohování dat - soubory typu " + kind.pattern);
        // Counts the kinds already finished: with kinds of 300 and 100 kB it reports 0 of 400 and
        // then 300 of 400.
        window.report(done, pocet_kb());
        QStringList names = namesOf(kind.pattern);
        // Patterns may overlap. With "*.DBF" and "A*", the file A1.DBF matches both and goes into
        // the archive only with the first. Its size counts in both kinds, in the part done and in
        // the total alike.
        names.removeIf([&](const QString& name) { return packed.contains(name); });
        for (const QString& file : filesToPack(zq_.station, folder_, names, scratch))
            zip.add(file);
        packed += names;
        done += kind.kilobytes;
    }
    window.setText("Dokončení ... ");
    window.report(1, 1);
    // Must stay the last step: an exception before it leaves the earlier archive in place.
    zip.commit();
}

} // namespace obrix::admin

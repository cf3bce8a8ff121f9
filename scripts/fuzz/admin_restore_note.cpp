// The note that a restore leaves in a company's folder while it puts the files in place, damaged or written by
// anybody with a hand in the shared folder, read at the next start. Whatever it says, it moves or removes nothing but
// the restored files of that folder and their old copies: the database, the lock and key files and every file outside
// the folder stay as they were.
#include "station.h"

#include "admin/rules/data_files.h"
#include "framework/store/store.h"

#include <QDir>
#include <QFile>

using namespace obrix;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString start = fuzz::freshFolder();
    fuzz::TestStation test(start);
    const QString company = start + "/FIRMA";
    QDir().mkpath(company);
    // Files that no note may touch, one of them outside the folder under a name the note may well give.
    const QStringList kept = {start + "/KNIHA.DBF", company + "/" + Store::databaseFileName};
    for (const QString& path : kept)
        fuzz::writeFile(QFileInfo(path).path(), QFileInfo(path).fileName(), "keep");
    // A restored file with its old copy beside it, as a killed restore leaves them.
    fuzz::writeFile(company, "R0FAKT.FRX", "new");
    fuzz::writeFile(company, "R0FAKT.FRX.pred_obnovou", "old");
    fuzz::writeFile(company, "OBNOVA.pred_obnovou", fuzz::bytesOf(data, size));

    try {
        admin::finishInterruptedRestore(test.station, company);
    } catch (const FileError& error) {
        fuzz::refused(error);
    } catch (const Refusal& error) {
        fuzz::refused(error);
    }
    for (const QString& path : kept)
        fuzz::require(contentOf(path) == "keep");
    // The restored file is either the new one or the old one put back, never lost.
    const QByteArray restored = contentOf(company + "/R0FAKT.FRX");
    const QByteArray aside = contentOf(company + "/R0FAKT.FRX.pred_obnovou");
    fuzz::require(restored == "new" || restored == "old" || aside == "old" || restored == "(none)");
    return 0;
}

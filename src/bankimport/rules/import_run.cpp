#include "bankimport/rules/import_run.h"

#include "bankimport/rules/readers/readers.h"
#include "bankimport/rules/settings.h"

#include <QDir>

namespace obrix::bankimport {

std::vector<Psoubory> filesToOffer(const QString& folder, int format)
{
    std::vector<Psoubory> files;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : QString(folder).replace(u'\\', u'/'));
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QString& mask : fileMasks(format)) {
        for (const QFileInfo& entry : entries) {
            if (matchesMask(entry.fileName(), mask) && !entry.fileName().endsWith("bak", Qt::CaseInsensitive))
                files.push_back({.cesta = entry.fileName(), .datum = entry.lastModified().date()});
        }
    }
    return files;
}

bool isReadable(int format)
{
    return format == 1 || format == 2;
}

void readStatement(Staging& staging, int format, const QString& path, int typedNumber, const BankSetting& setting,
                   const RateQuestion& askRate)
{
    std::vector<ReaderRow> rows;
    switch (format) {
    case 1:
    case 2:
        rows = readers::gpc(StatementFile::read(path, true), format);
        break;
    default:
        return;
    }
    Staging read;
    stage(read, rows, setting, typedNumber, askRate);
    staging.items.insert(staging.items.end(), read.items.begin(), read.items.end());
    staging.headers.insert(staging.headers.end(), read.headers.begin(), read.headers.end());
}

BankSetting bankSetting(Books& books)
{
    return {.accounts = books.uctyb.all().orderBy(Uctyb::Druuc).rows(),
            .company = books.dod.row(),
            .currencies = books.meny.rows()};
}

} // namespace obrix::bankimport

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
    return format == 1 || format == 2 || format == 6 || format == 13 || format == 14 || format == 15 || format == 16;
}

void readStatement(Staging& staging, int format, const QString& path, int typedNumber, const BankSetting& setting,
                   const RateQuestion& askRate)
{
    Staging read;
    switch (format) {
    case 1:
    case 2:
        stage(read, readers::gpc(StatementFile::read(path, true), format), setting, typedNumber, askRate);
        break;
    case 13:
    case 15:
        stage(read, readers::cashOnDelivery(StatementFile::read(path, format == 15), format), setting, typedNumber,
              askRate);
        break;
    case 6:
    case 14:
    case 16:
        read.items = readers::mt940(StatementFile::read(path, false), format, setting, askRate);
        break;
    default:
        return;
    }
    for (Platbyd& item : read.items) {
        if (item.obdpl.number() == 0)
            item.obdpl = setting.company.dobdb;
    }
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

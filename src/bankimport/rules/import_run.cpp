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
    return format >= 1 && format <= 16;
}

void readStatement(Staging& staging, int format, const QString& path, int typedNumber, const BankSetting& setting,
                   const RateQuestion& askRate, const Tell& tell, const Wait& wait)
{
    if (!QFileInfo::exists(path)) {
        // The readers of their own stage nothing; those of the bridge say what they missed.
        static const QList<int> ownReaders{3, 5, 6, 8, 14, 16};
        if (!ownReaders.contains(format))
            tell("Nebyl nalezen soubor:\n" + path, true);
        return;
    }
    Staging read;
    switch (format) {
    case 1:
    case 2:
        stage(read, readers::gpc(StatementFile::read(path, true), format), setting, typedNumber, askRate);
        break;
    case 3:
        read.items = readers::homeBanking(StatementFile::read(path, true), setting, typedNumber);
        break;
    case 7:
        stage(read, readers::best(StatementFile::read(path, true)), setting, typedNumber, askRate);
        break;
    case 4:
        stage(read, readers::raiffeisen(StatementFile::read(path, true, formats::CodePage::Dos852), setting.partners),
              setting, typedNumber, askRate);
        break;
    case 8: {
        QStringList messages;
        read = readers::rsa(StatementFile::read(path, true), setting, typedNumber, messages);
        for (const QString& message : messages)
            tell(message, true);
        break;
    }
    case 10: {
        QStringList messages;
        // Its fields stand between quotes, and its labels are matched as the bytes of code page 1250 write them: a
        // file in UTF-8 is read with its letters in that code page, where they are found.
        const std::vector<ReaderRow> rows = readers::savingsCsv(StatementFile::read(path, false), messages);
        for (const QString& message : messages)
            tell(message, false);
        stage(read, rows, setting, typedNumber, askRate);
        break;
    }
    case 12: {
        const Progress items([&](qint64 item, qint64) {
            if (wait)
                wait("Položka výpisu: " + QString::number(item));
        });
        stage(read, readers::csobXml(StatementFile::read(path, false), mostStatementLines, items), setting, typedNumber,
              askRate);
        break;
    }
    case 9:
        stage(read, readers::interbanka(StatementFile::read(path, true)), setting, typedNumber, askRate);
        break;
    case 13:
    case 15:
        stage(read, readers::cashOnDelivery(StatementFile::read(path, format == 15), format), setting, typedNumber,
              askRate);
        break;
    case 5:
        read = readers::citibank(StatementFile::read(path, false), setting);
        break;
    case 11:
        stage(read, readers::citiDirect(StatementFile::read(path, false)), setting, typedNumber, askRate);
        break;
    case 6:
    case 14:
    case 16:
        read.items = readers::mt940(StatementFile::read(path, false), format, setting, askRate);
        break;
    default:
        return;
    }
    int row = int(staging.items.size());
    for (Platbyd& item : read.items) {
        // A staged amount is kept to the haléř, as the bank book keeps it: a file may write more decimals.
        item.caspl = item.caspl.round(2);
        // The bank book numbers statements with three digits. A bank that numbers on past them, as one that counts
        // its daily statements on from year to year, is taken by the last three, as the Gemini files are.
        item.cvupl %= 1000;
        if (item.obdpl.number() == 0)
            item.obdpl = setting.company.dobdb;
        item.staged_row = ++row;
    }
    // The rates were asked, and proposed, for the units of the list as this file was read; a file read before or
    // after may have met other units of the same currency.
    std::map<QString, int> listedUnits;
    for (const Meny& listed : setting.currencies)
        listedUnits.try_emplace(listed.mena.trimmed().toUpper(), std::max(listed.mnozst, 1));
    for (const Platbyd& item : read.items)
        if (item.cizmpl) {
            // A currency off the list had its rate asked for one unit; 0 tells that it was off the list.
            const auto units = listedUnits.find(item.menapl.trimmed().toUpper());
            staging.units[item.staged_row] = units != listedUnits.end() ? units->second : 0;
        }
    staging.items.insert(staging.items.end(), read.items.begin(), read.items.end());
    staging.headers.insert(staging.headers.end(), read.headers.begin(), read.headers.end());
    staging.sortHeaders();
}

BankSetting bankSetting(Books& books, int format)
{
    return {.accounts = books.uctyb.all().orderBy(Uctyb::Druuc).rows(),
            .company = books.dod.row(),
            .currencies = books.meny.rows(),
            .partners = format == 4 ? books.afm.all().orderBy(Afm::Fcis).rows() : std::vector<Afm>{}};
}

} // namespace obrix::bankimport

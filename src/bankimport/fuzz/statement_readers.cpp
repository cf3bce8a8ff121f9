// libFuzzer harness of the statement readers: any bytes are either staged rows or a refusal with file and line.
// Seeds: the hand-made statements of tests/samples/bankimport.
#include "bankimport/rules/readers/readers.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QTemporaryDir>

// Runs the same bytes through one reader after another. Each has an attempt of its own, so a
// refusal by one does not keep the next from its turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace obrix::bankimport;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Built once and shared by all runs, so it has to stay constant: an input must give the same
    // result whatever ran before it. Currencies and partners stay empty.
    static const BankSetting setting = [] {
        BankSetting books;
        books.accounts = {obrix::Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5},
                          obrix::Uctyb{.druuc = "PP", .ucetb2 = 999, .ucetb3 = 999}};
        return books;
    }();
    // Answers with the proposed rate, so that no run waits for a user.
    const auto rate = [](const QString&, QDate, obrix::Decimal proposed) { return proposed; };
    // Only a Refusal counts as a proper end. Any other exception leaves the harness and is
    // reported as a crash.
    const auto attempt = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const obrix::Refusal&) {
        }
    };
    // Here the rows are staged as well, so the staging rules also meet values taken from arbitrary
    // bytes.
    for (const int format : {1, 2})
        attempt([&] {
            Staging staged;
            stage(staged, readers::gpc(StatementFile::fromBytes("f.gpc", bytes, true), format), setting, 0, rate);
        });
    for (const int format : {6, 14, 16})
        attempt([&] { readers::mt940(StatementFile::fromBytes("f.sta", bytes, false), format, setting, rate); });
    attempt([&] { readers::best(StatementFile::fromBytes("f.kmo", bytes, true)); });
    attempt([&] { readers::interbanka(StatementFile::fromBytes("f.ace", bytes, true)); });
    attempt([&] { readers::homeBanking(StatementFile::fromBytes("f.dat", bytes, true), setting, 0); });
    attempt([&] {
        QStringList messages;
        readers::rsa(StatementFile::fromBytes("f.rsa", bytes, true), setting, 0, messages);
    });
    attempt([&] { readers::citibank(StatementFile::fromBytes("f.csv", bytes, false), setting); });
    attempt([&] { readers::citiDirect(StatementFile::fromBytes("f.dsk", bytes, false)); });
    attempt([&] { readers::raiffeisen(StatementFile::fromBytes("f.ace", bytes, true), {}); });
    attempt([&] {
        QStringList messages;
        readers::savingsCsv(StatementFile::fromBytes("f.csv", bytes, false), messages);
    });
    attempt([&] { readers::csobXml(StatementFile::fromBytes("f.xml", bytes, false)); });
    // The workbook reader takes a path, not bytes, so the input goes through a real file. The
    // folder is made once per process, and each run overwrites the same file.
    static QTemporaryDir folder;
    obrix::formats::writeBytes(folder.filePath("f.xls"), bytes);
    attempt([&] { readers::workbook(folder.filePath("f.xls"), 1, {}); });
    // Format 13 is read with fixedWidth false and format 15 with true, as readStatement does.
    for (const int format : {13, 15})
        attempt([&] { readers::cashOnDelivery(StatementFile::fromBytes("f.txt", bytes, format == 15), format); });
    return 0;
}

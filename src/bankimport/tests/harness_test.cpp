// Damaged copies of every sample go through every reader: each is read or refused with the file named, never more.
#include "bankimport/rules/readers/readers.h"
#include "bankimport/tests/samples.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace obrix::bankimport {
namespace {

// Feeds cut and corrupted copies of the sample files to the bank statement readers, whatever
// format a sample was written in. The test makes the variants, and one function passes each of
// them through the readers in turn. A reader may finish or throw a Refusal that names its file; a
// different exception escapes and fails the test.
BankSetting setting()
{
    BankSetting books;
    // An account number is ucetb2 * 1000 + ucetb3, so "01" is 1000000005 and "PP" is 999999.
    books.accounts = {Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5},
                      Uctyb{.druuc = "PP", .ucetb2 = 999, .ucetb3 = 999}};
    return books;
}

void readOrRefuse(const QString& path, const std::function<void()>& read)
{
    try {
        read();
    } catch (const Refusal& error) {
        // The path must be the one the reader was given. A failed assertion leaves only this
        // function, so the remaining readers still run.
        ASSERT_TRUE(error.text().startsWith("Soubor " + path + " nelze nahrát: ")) << error.text().toStdString();
    }
}

void feed(const QByteArray& bytes)
{
    // Static, because this function runs for every variant: the setting and the folder are made
    // once and shared.
    static const BankSetting books = setting();
    static const QTemporaryDir folder;
    const auto rate = [](const QString&, QDate, Decimal proposed) { return proposed; };
    // Rows are staged too, so a refusal raised there must also name the file. Each call starts
    // from an empty Staging.
    const auto staged = [&](const std::vector<ReaderRow>& rows) {
        Staging staging;
        stage(staging, rows, books, 0, rate);
    };
    const auto file = [&](const QString& path, bool fixedWidth) {
        return StatementFile::fromBytes(path, bytes, fixedWidth);
    };
    QStringList messages;
    for (const int format : {1, 2})
        readOrRefuse("f.gpc", [&] { staged(readers::gpc(file("f.gpc", true), format)); });
    for (const int format : {6, 14, 16})
        readOrRefuse("f.sta", [&] { readers::mt940(file("f.sta", false), format, books, rate); });
    readOrRefuse("f.kmo", [&] { staged(readers::best(file("f.kmo", true))); });
    readOrRefuse("f.ace", [&] { staged(readers::interbanka(file("f.ace", true))); });
    readOrRefuse("f.dat", [&] { readers::homeBanking(file("f.dat", true), books, 0); });
    readOrRefuse("f.rsa", [&] { readers::rsa(file("f.rsa", true), books, 0, messages); });
    readOrRefuse("f.csv", [&] { readers::citibank(file("f.csv", false), books); });
    readOrRefuse("f.dsk", [&] { staged(readers::citiDirect(file("f.dsk", false))); });
    readOrRefuse("f.ace", [&] { staged(readers::raiffeisen(file("f.ace", true), {})); });
    readOrRefuse("f.csv", [&] { staged(readers::savingsCsv(file("f.csv", false), messages)); });
    readOrRefuse("f.xml", [&] { staged(readers::csobXml(file("f.xml", false))); });
    for (const int format : {13, 15})
        readOrRefuse("f.txt", [&] { staged(readers::cashOnDelivery(file("f.txt", format == 15), format)); });
    // This reader takes a path, not bytes, so each variant overwrites the same file on disk.
    const QString workbook = folder.filePath("f.xls");
    formats::writeBytes(workbook, bytes);
    readOrRefuse(workbook, [&] { staged(readers::workbook(workbook, 1, {})); });
}

TEST(Harness, EverySampleCutOrDamagedIsReadOrRefused)
{
    const QDir samples(QFileInfo(samplePath("csob.gpc")).path());
    const QStringList names = samples.entryList(QDir::Files);
    // Without this, a missing or empty folder would let the test pass having read nothing.
    ASSERT_GE(names.size(), 15);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray whole = formats::readBytes(samples.filePath(name));
        feed(whole);
        // The first cut is an empty file; 100 bytes give cuts of 0, 13, up to 91.
        for (qsizetype cut = 0; cut < whole.size(); cut += 13)
            feed(whole.left(cut));
        for (qsizetype at = 0; at < whole.size(); at += 29) {
            // A fresh copy for each position keeps the damage to one byte at a time.
            QByteArray damaged = whole;
            for (const char byte : {'\0', '"', ';', ',', '\r', '9', char(0xC5), '~', '?', ':'}) {
                damaged[at] = byte;
                feed(damaged);
            }
        }
    }
}

} // namespace
} // namespace obrix::bankimport

// A database file as a backup set brings it.
#include "harness.h"

#include "framework/store/snapshot.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString file = fuzz::writeFile(folder, "DATA.DB", fuzz::bytesOf(data, size));
    try {
        const Snapshot snapshot(file);
        // The quick check that an exchange archive's database must pass.
        (void)snapshot.isSound();
        for (const QString& table : snapshot.tableNames()) {
            const Fields fields = snapshot.fields(table);
            (void)snapshot.indexes(table);
            snapshot.rows(table)([&](const Record& record) { fuzz::require(record.values.size() == fields.size()); });
        }
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    // The file is never changed.
    fuzz::require(fuzz::bytesOf(data, size) == QByteArray([&] {
                      QFile read(file);
                      read.open(QIODevice::ReadOnly);
                      return read.readAll();
                  }()));
    return 0;
}

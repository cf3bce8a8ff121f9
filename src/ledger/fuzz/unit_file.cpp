// libFuzzer harness of the reader of a unit's period file: any bytes are either rows of the five fields or a refusal.
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "ledger/rules/unit_exchange.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath("ns201203.dbf");
    obrix::formats::writeBytes(path, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        obrix::ledger::readUnitFile(path);
    } catch (const obrix::Refusal&) {
    }
    return 0;
}

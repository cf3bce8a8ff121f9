// libFuzzer harness of the reader of PKB files: any bytes are either a list of payments or a refusal.
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "payorders/rules/other_payments.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath("fuzz.pkb");
    obrix::formats::writeBytes(path, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        obrix::payorders::readPkb(path);
    } catch (const obrix::Refusal&) {
    }
    return 0;
}

// libFuzzer harness of the statement readers: any bytes are either reader rows or a refusal with file and line.
#include "bankimport/rules/readers/readers.h"
#include "framework/values/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace obrix::bankimport;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const int format : {1, 2}) {
        try {
            readers::gpc(StatementFile::fromBytes("fuzz.gpc", bytes, true), format);
        } catch (const obrix::Refusal&) {
        }
    }
    return 0;
}

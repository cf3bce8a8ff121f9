// A GPC statement in either account form (formats 1 and 2): any bytes are staged items or a refusal naming the file.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const int format : {1, 2})
        fuzz::readEveryWay("f.gpc", bytes, [&](const QByteArray& input) {
            return fuzz::stageRows(readers::gpc(StatementFile::fromBytes("f.gpc", input, true), format));
        });
    return 0;
}

// The parcels paid on delivery, in both carriers' files: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const int format : {13, 15})
        fuzz::readEveryWay(
            "f.txt", bytes,
            [&](const QByteArray& input) {
                return fuzz::stageRows(
                    readers::cashOnDelivery(StatementFile::fromBytes("f.txt", input, format == 15), format));
            },
            format == 13);
    return 0;
}

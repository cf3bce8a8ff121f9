// An MT940 statement in each of its three variants: any bytes are staged items or a refusal naming the file.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const int format : {6, 14, 16})
        fuzz::readEveryWay("f.sta", bytes, [&](const QByteArray& input) {
            return Staging{.items = readers::mt940(StatementFile::fromBytes("f.sta", input, false), format,
                                                   fuzz::bankSetting(), fuzz::offeredRate)};
        });
    return 0;
}

// A comma-separated statement numbered by the day of the year: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.csv", bytes, [](const QByteArray& input) {
        return readers::citibank(StatementFile::fromBytes("f.csv", input, false), fuzz::bankSetting());
    });
    return 0;
}

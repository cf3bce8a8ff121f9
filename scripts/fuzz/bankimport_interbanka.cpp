// A statement whose every line is an item with its own account: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.ace", bytes, [](const QByteArray& input) {
        return fuzz::stageRows(readers::interbanka(StatementFile::fromBytes("f.ace", input, true)));
    });
    return 0;
}

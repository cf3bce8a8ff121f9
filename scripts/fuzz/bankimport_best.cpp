// A statement of turnover and transaction records up to its trailer: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.kmo", bytes, [](const QByteArray& input) {
        return fuzz::stageRows(readers::best(StatementFile::fromBytes("f.kmo", input, true)));
    });
    return 0;
}

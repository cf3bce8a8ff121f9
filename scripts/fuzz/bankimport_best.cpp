// A statement of turnover and transaction records up to its trailer: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readStatement("f.kmo", [&] { fuzz::stageRows(readers::best(StatementFile::fromBytes("f.kmo", bytes, true))); });
    return 0;
}

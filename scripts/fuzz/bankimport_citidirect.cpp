// Statements with their closing balances in footer records: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.dsk", bytes, [](const QByteArray& input) {
        return fuzz::stageRows(readers::citiDirect(StatementFile::fromBytes("f.dsk", input, false)));
    });
    return 0;
}

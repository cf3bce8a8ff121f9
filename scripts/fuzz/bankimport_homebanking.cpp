// A home-banking statement of one item a line: any bytes are staged items or a refusal naming the file.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.dat", bytes, [](const QByteArray& input) {
        return Staging{
            .items = readers::homeBanking(StatementFile::fromBytes("f.dat", input, true), fuzz::bankSetting(), 0)};
    });
    return 0;
}

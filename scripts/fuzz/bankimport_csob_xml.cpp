// An XML statement: any bytes are staged items or a refusal naming the file, also when not well-formed.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.xml", bytes, [](const QByteArray& input) {
        return fuzz::stageRows(readers::csobXml(StatementFile::fromBytes("f.xml", input, false)));
    });
    return 0;
}

// A statement of one item a line with a separated tail: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.ace", bytes, [](const QByteArray& input) {
        return fuzz::stageRows(
            readers::raiffeisen(StatementFile::fromBytes("f.ace", input, true, formats::CodePage::Dos852), {}));
    });
    return 0;
}

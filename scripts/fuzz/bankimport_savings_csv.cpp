// A statement of quoted fields after a labelled header block: any bytes are staged items or a refusal.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.csv", bytes, [](const QByteArray& input) {
        QStringList messages;
        return fuzz::stageRows(readers::savingsCsv(StatementFile::fromBytes("f.csv", input, false), messages));
    });
    return 0;
}

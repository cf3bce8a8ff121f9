// A statement with items in several currencies: any bytes are staged items or a refusal naming the file.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::readEveryWay("f.rsa", bytes, [](const QByteArray& input) {
        QStringList messages;
        return readers::rsa(StatementFile::fromBytes("f.rsa", input, true), fuzz::bankSetting(), 0, messages);
    });
    return 0;
}

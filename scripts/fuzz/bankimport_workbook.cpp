// A statement saved as a workbook of Excel 2 to 2003: any bytes are staged items or a refusal naming the file.
#include "bankimport.h"

using namespace obrix;
using namespace obrix::bankimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeFile(fuzz::freshFolder(), "f.xls", bytes);
    fuzz::readStatement(path, [&] { fuzz::stageRows(readers::workbook(path, 1, {})); });
    return 0;
}

// A ZIP archive, as a backup set brings it.
#include "harness.h"

#include "framework/formats/zip.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString archive = fuzz::writeFile(folder, "ZALOHA.ZIP", fuzz::bytesOf(data, size));
    fuzz::requireUnpacked([&](const QString& target) { return formats::unpackZip(archive, target); }, folder);
    return 0;
}

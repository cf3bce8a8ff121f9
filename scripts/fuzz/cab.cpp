// A set of up to three cabinet volumes, one after another.
#include "harness.h"

#include "framework/formats/cab.h"

using namespace obrix;

// Cuts the input into pieces, writes each one out as a volume and hands the whole list to
// unpackCab() under the checks of requireUnpacked().
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto files = fuzz::pieces(data, size, 3);
    const QString folder = fuzz::freshFolder();
    QStringList volumes;
    // Volumes count from 1, so the first piece becomes ZALOHA_1.CAB.
    for (std::size_t volume = 0; volume < files.size(); ++volume)
        volumes << fuzz::writeFile(folder, QString("ZALOHA_%1.CAB").arg(volume + 1), files[volume]);
    fuzz::requireUnpacked([&](const QString& target) { return formats::unpackCab(volumes, target); }, folder);
    return 0;
}

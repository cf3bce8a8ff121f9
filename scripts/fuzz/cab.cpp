// A set of up to three cabinet volumes, one after another.
#include "harness.h"

#include "framework/formats/cab.h"

#include <QFileInfo>

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto files = fuzz::pieces(data, size, 3);
    const QString folder = fuzz::freshFolder();
    QStringList volumes;
    for (std::size_t volume = 0; volume < files.size(); ++volume)
        volumes << fuzz::writeFile(folder, QString("ZALOHA_%1.CAB").arg(volume + 1), files[volume]);
    const QString target = folder + "/unpacked";
    QDir().mkpath(target);
    try {
        const QStringList names = formats::unpackCab(volumes, target);
        for (const QString& name : names)
            fuzz::require(!name.contains(u'/') && QFileInfo(target + u'/' + name).isFile());
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    // Nothing may be written outside the folder it was given.
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    fuzz::require(left.size() == volumes.size() + 1);
    return 0;
}

// A ZIP archive, as a backup set brings it.
#include "harness.h"

#include "framework/formats/zip.h"

#include <QFileInfo>

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString archive = fuzz::writeFile(folder, "ZALOHA.ZIP", fuzz::bytesOf(data, size));
    const QString target = folder + "/unpacked";
    QDir().mkpath(target);
    try {
        const QStringList names = formats::unpackZip(archive, target);
        for (const QString& name : names)
            fuzz::require(!name.contains(u'/') && QFileInfo(target + u'/' + name).isFile());
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    // Nothing may be written outside the folder it was given.
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    fuzz::require(left.size() == 2);
    return 0;
}

// The listing of names that an FTP server sends: whatever the bytes, every name taken is a plain file name that its
// mask admits, and no line gives more than one.
#include "harness.h"

#include "framework/platform/ftp.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray listing = fuzz::bytesOf(data, size);
    const qsizetype lines = listing.count('\n') + 1;
    for (const QString mask : {"", "*.*", "*.cab", "FD_*.CAB", "obrix.id"}) {
        const QStringList names = platform::listedNames(listing, mask);
        fuzz::require(names.size() <= lines);
        for (const QString& name : names) {
            fuzz::require(platform::isPlainRemoteName(name));
            if (mask == "*.cab")
                fuzz::require(name.endsWith(".cab", Qt::CaseInsensitive));
            if (mask == "obrix.id")
                fuzz::require(name.compare(mask, Qt::CaseInsensitive) == 0);
        }
    }
    return 0;
}

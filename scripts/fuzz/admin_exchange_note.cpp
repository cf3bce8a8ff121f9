// The note that a branch sends before its archive: any bytes are refused by name when too long, or shown as lines
// broken by "\n" alone.
#include "harness.h"

#include "admin/rules/exchange.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString note = fuzz::writeFile(folder, admin::exchangeNoteName, fuzz::bytesOf(data, size));
    try {
        const QString text = admin::readExchangeNote(note);
        fuzz::require(!text.contains(u'\r') && text.size() <= qsizetype(size));
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    return 0;
}

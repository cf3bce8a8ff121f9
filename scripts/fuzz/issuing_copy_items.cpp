// The items of an issued document's copy, as a copy's text holds them: any text is either items that are written back
// and read again to the same items, or a refusal.
#include "harness.h"

#include "issuing/rules/copy_codec.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    std::vector<issuing::IssuedItem> items;
    try {
        items = issuing::decodeItems(text, 1);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    QString written;
    try {
        written = issuing::encodeItems(items);
    } catch (const Refusal& error) {
        // A line that reads may hold a value the writer refuses: a whole number filling its column leaves no room for
        // the decimals that the writer adds.
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(issuing::decodeItems(written, 1) == items);
    return 0;
}

// libFuzzer harness of the reader of a copy's items: any text is either items that are written back as they read, or
// a refusal.
#include "framework/values/errors.h"
#include "issuing/rules/copy_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto items = obrix::issuing::decodeItems(text, 1);
        if (obrix::issuing::decodeItems(obrix::issuing::encodeItems(items), 1) != items)
            std::abort();
    } catch (const obrix::Refusal&) {
    }
    return 0;
}

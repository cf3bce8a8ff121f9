// Bytes in each code page that tables and files of other programs use.
#include "harness.h"

#include "framework/formats/code_page.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const auto page : {formats::CodePage::Windows1250, formats::CodePage::Dos852, formats::CodePage::Kamenicky,
                            formats::CodePage::Iso8859_2}) {
        const QString text = formats::decode(bytes, page);
        // One character for each byte, and every byte comes back.
        fuzz::require(text.size() == bytes.size());
        fuzz::require(formats::encode(text, page) == bytes);
        (void)formats::latwin(text);
        (void)formats::winnic(text);
    }
    const QString edited = formats::decodeUtf8Or1250(bytes);
    for (const auto page : {formats::CodePage::Windows1250, formats::CodePage::Dos852, formats::CodePage::Kamenicky,
                            formats::CodePage::Iso8859_2})
        fuzz::require(formats::encode(edited, page).size() == edited.size());
    return 0;
}

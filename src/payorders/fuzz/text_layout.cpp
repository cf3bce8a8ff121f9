// libFuzzer harness of the reader of text layouts and of the formulas in them.
#include "framework/formats/code_page.h"
#include "framework/values/errors.h"
#include "payorders/rules/files/formula.h"
#include "payorders/rules/files/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        obrix::formats::decodeUtf8Or1250(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const obrix::payorders::files::TextLayout layout = obrix::payorders::files::parseLayout(text, "fuzz");
        // One plain payment is enough to run the parsed layout; a refusal from either call is an
        // expected end.
        obrix::payorders::files::gentxt({obrix::Uhradyo{.zbyfa = 1, .uctfa = "19-2000000018/0800"}}, "", layout);
    } catch (const obrix::Refusal&) {
    }
    // Parsed outside the try, so even a Refusal thrown here ends the run as a finding. The cut to
    // 64 characters bounds the formula's length.
    obrix::payorders::files::Formula::parse(text.left(64), obrix::payorders::files::layoutFieldNames());
    return 0;
}

// The version file of the update server: any bytes are refused or give a text without control characters, and an
// offer whose tagged texts keep to their widths, and whose version compares with ours.
#include "harness.h"

#include "admin/rules/update_check.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const std::optional<QString> read = admin::versionFileText(bytes);
    if (!read) {
        fuzz::require(bytes.size() > admin::largestVersionFile || bytes.contains('\0'));
        return 0;
    }
    const QString& text = *read;
    fuzz::require(std::ranges::none_of(
        text, [](QChar c) { return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r'; }));
    const admin::OfferedVersion offered = admin::readVersionFile(text);
    fuzz::require(offered.verze.size() <= 10 && offered.datum.size() <= 10 && offered.cas.size() <= 10 &&
                  offered.velikost.size() <= 12);
    fuzz::require(offered.popis.size() <= text.size() * 2 + 8);
    const qint64 number = admin::trverze(offered.verze);
    fuzz::require(number >= 0 && admin::isNewer(offered.verze, "6.80") == (number > 6'080'000));
    return 0;
}

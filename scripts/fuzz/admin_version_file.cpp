// The version file of the update server: any bytes give an offer whose tagged texts keep to their widths, and whose
// version compares with ours.
#include "harness.h"

#include "admin/rules/update_check.h"
#include "framework/formats/code_page.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = formats::decodeUtf8Or1250(fuzz::bytesOf(data, size));
    const admin::OfferedVersion offered = admin::readVersionFile(text);
    fuzz::require(offered.verze.size() <= 10 && offered.datum.size() <= 10 && offered.cas.size() <= 10 &&
                  offered.velikost.size() <= 12);
    fuzz::require(offered.popis.size() <= text.size() * 2 + 8);
    const qint64 number = admin::trverze(offered.verze);
    fuzz::require(number >= 0 && admin::isNewer(offered.verze, "6.80") == (number > 6'080'000));
    return 0;
}

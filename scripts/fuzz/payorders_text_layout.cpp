// A user's layout of the text payment file, with the formulas in its items, laid over a few payments. Any bytes are a
// layout or a refusal naming the line; a layout written out reads back the same.
#include "harness.h"

#include "payorders/rules/files/formula.h"
#include "payorders/rules/files/text_file.h"

using namespace obrix;
using namespace obrix::payorders::files;

namespace {

std::vector<Uhradyo> payments()
{
    return {{.cisfa = 2012001,
             .zbyfa = Decimal::fromScaled(123456, 2),
             .splfa = QDate(2012, 3, 15),
             .ad1fa = "Dodavatel s.r.o.",
             .uctfa = "19-2000000018/0800",
             .spefa = 12345,
             .konfa = 308},
            {.zbyfa = 1, .splfa = QDate(2012, 2, 29), .uctfa = "2000000018/0100"}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<Uhradyo> rows = payments();
    const QString path = fuzz::writeFile(fuzz::freshFolder(), "VZOR.TXT", fuzz::bytesOf(data, size));
    TextLayout layout;
    try {
        layout = readLayoutFile(path);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    const TextLayout again = parseLayout(layoutText(layout), "again");
    fuzz::require(again.items == layout.items);
    try {
        (void)gentxt(rows, "2000000018/0800", layout);
    } catch (const Refusal& error) {
        // A formula that fails on a payment, or a value wider than its item.
        fuzz::refused(error);
    }
    for (const payorders::Pexport& item : layout.items)
        (void)Formula::parse(item.pole, layoutFieldNames());
    return 0;
}

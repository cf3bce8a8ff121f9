// A PKB file of other payments, loaded back into the payment orders: any bytes are a list of payments or a refusal.
// What was read can be saved and read again to the same list.
#include "harness.h"

#include "payorders/rules/other_payments.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString path = fuzz::writeFile(folder, "PLATBY.PKB", fuzz::bytesOf(data, size));
    std::vector<Uhradyo> rows;
    try {
        rows = payorders::readPkb(path);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    const QString saved = folder + "/ULOZENO.PKB";
    payorders::savePkb(saved, rows);
    fuzz::require(payorders::readPkb(saved) == rows);
    return 0;
}

// A page copied from the insolvency register: any text gives proceedings or a refusal. Every proceeding keeps to the
// widths of its fields, and there are never more of them than heads in the text.
#include "harness.h"

#include "debtors/rules/insolvency_check.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    std::vector<debtors::Proceeding> found;
    try {
        found = debtors::parseRegisterPage(text);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(qsizetype(found.size()) <= text.count("Spisová značka:"));
    for (const debtors::Proceeding& each : found)
        fuzz::require(each.spis_zn.size() <= 60 && each.jmeno.size() <= 40 && each.ico.size() <= 12 &&
                      each.rc.size() <= 20 && each.dat_nar.size() <= 20 && each.adresa.size() <= 60 &&
                      each.stav.size() <= 20 && each.datum.size() <= 10);
    return 0;
}

// A text file of postings in fixed columns: any bytes are lines that fit the work table, or a refusal naming the file
// and the line.
#include "harness.h"

#include "ledger/rules/posting_import.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const int digits : {2, 3}) {
        try {
            for (const Doklad1& line : ledger::postingTextLines(bytes, "ucto.txt", digits)) {
                fuzz::require(!line.md.isZero() || !line.dal.isZero());
                fuzz::require(Doklad1::Md.field().fits(line.md) && Doklad1::Dal.field().fits(line.dal));
                fuzz::require(line.ucet >= 0 && line.str >= 0 && line.str <= 999 && line.pozn.size() <= 30);
            }
        } catch (const Refusal& error) {
            fuzz::require(error.text().startsWith("Soubor ucto.txt"));
            fuzz::refused(error);
        }
    }
    return 0;
}

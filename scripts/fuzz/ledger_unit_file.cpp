// A unit's file of one period's totals, read by its parent: any bytes are rows of one period and centre, or a refusal.
// What was read can be written and read again to the same rows.
#include "harness.h"

#include "ledger/rules/unit_exchange.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString path = fuzz::writeFile(folder, "ns201203.dbf", fuzz::bytesOf(data, size));
    std::vector<ledger::UnitTotal> rows;
    try {
        rows = ledger::readUnitFile(path);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    for (const ledger::UnitTotal& row : rows)
        fuzz::require(row.obdobi == rows.front().obdobi && row.str == rows.front().str && row.ucet > 0);
    const QString written = folder + "/ns_zpet.dbf";
    ledger::writeUnitFile(written, rows);
    fuzz::require(ledger::readUnitFile(written) == rows);
    return 0;
}

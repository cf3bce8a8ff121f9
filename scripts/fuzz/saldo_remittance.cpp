// A retail chain's file of settled invoices, read for a write-off: any bytes are lines of its kind or a refusal. The
// first byte chooses the kind, the rest is the file. What is read keeps the reader's promises: every line has a
// symbol, a side and amounts that fit the register, points at a line of the file, in the file's order, and is known
// by a fingerprint of its own.
#include "harness.h"

#include "saldo/rules/remittance.h"

#include <set>

using namespace obrix;

namespace {

bool fits(const Decimal& amount)
{
    static const Decimal largest(100'000'000'000LL);
    return amount.abs() < largest && amount.round(2) == amount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = static_cast<saldo::RemittanceKind>(data[0] % 4);
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QString path = fuzz::writeFile(fuzz::freshFolder(), "PLATBY.CSV", bytes);
    saldo::Remittance read;
    try {
        read = saldo::readRemittance(kind, path);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    int previous = 0;
    std::set<QString> fingerprints;
    for (const saldo::RemittanceLine& line : read.lines) {
        fuzz::require(line.vs > 0 && line.vs < 10'000'000'000LL);
        fuzz::require(line.smer == "O" || line.smer == "D");
        fuzz::require(fits(line.castka) && fits(line.zapoc) && fits(line.pl_skonto));
        fuzz::require(line.radek > previous && line.radek <= lines);
        previous = line.radek;
        // Each line is known on its own once written off, and no two lines of a file alike.
        fuzz::require(line.otisk.size() == 64 && fingerprints.insert(line.otisk).second);
    }
    return 0;
}

// libFuzzer harness of the readers of retail chains' files: any bytes are either lines of one kind or a refusal. The
// first byte chooses the kind.
#include "framework/values/errors.h"
#include "saldo/rules/remittance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = static_cast<obrix::saldo::RemittanceKind>(data[0] % 4);
    try {
        obrix::saldo::parseRemittance(
            kind, QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), "fuzz.csv");
    } catch (const obrix::Refusal&) {
    }
    return 0;
}

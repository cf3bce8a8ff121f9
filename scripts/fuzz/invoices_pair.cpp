// A pair of unsaved invoices from another installation: any two files are either rows that are written as a pair and
// read again to the same rows, their texts as far as the written files' code page holds them, or a refusal.
#include "harness.h"

#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "invoices/rules/transfer.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString folder = fuzz::freshFolder();
    const auto files = fuzz::pieces(data, size, 2);
    const QString invoices = fuzz::writeFile(folder, "ex_fd.dbf", files.front());
    const QString lines = fuzz::writeFile(folder, "ex_dfd.dbf", files.back());
    invoices::ReceivedPair pair;
    try {
        pair = invoices::readPairFiles(invoices, lines);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    formats::writeDbf(folder + "/zpet_fd.dbf", Dataset::of(pair.invoices));
    formats::writeDbf(folder + "/zpet_dfd.dbf", Dataset::of(pair.lines));
    const auto again = invoices::readPairFiles(folder + "/zpet_fd.dbf", folder + "/zpet_dfd.dbf");
    fuzz::require(again.invoices.size() == pair.invoices.size() && again.lines.size() == pair.lines.size());
    for (std::size_t i = 0; i < pair.invoices.size(); ++i)
        fuzz::require(again.invoices[i].kodfa == formats::decode(formats::encode(pair.invoices[i].kodfa)) &&
                      again.invoices[i].casfa == pair.invoices[i].casfa);
    return 0;
}

// The pair of tables of issued invoices from another program: any two files are either invoices whose lines all
// belong to one of them, or a refusal.
#include "harness.h"

#include "invoices/rules/invoice_import.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString folder = fuzz::freshFolder();
    const auto files = fuzz::pieces(data, size, 2);
    const QString invoices = fuzz::writeFile(folder, "VF.DBF", files.front());
    const QString lines = fuzz::writeFile(folder, "UC.DBF", files.back());
    const Nastimp setting{.typimp = invoices::invoiceImport, .drf0 = "OF", .drd0 = "B6", .soubex = "F"};
    invoices::ImportedInvoices read;
    try {
        read = invoices::readInvoiceTables(invoices, lines, setting, {.centres = true});
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    std::set<QString> codes;
    for (const Fakturyr& row : read.rows)
        fuzz::require(codes.insert(row.kodfa).second && (!row.muc || row.zucfa));
    for (const Doklfr& line : read.lines)
        fuzz::require(codes.contains(line.koddo));
    return 0;
}

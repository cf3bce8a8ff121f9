// The text file of issued invoices from another program: any bytes are either invoices whose lines all belong to one
// of them, posted only where they balance, or a refusal.
#include "harness.h"

#include "invoices/rules/invoice_import.h"

#include <set>

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Nastimp setting{.typimp = invoices::invoiceImport, .drf0 = "OF", .drd0 = "B6", .soubex = "TXT"};
    invoices::ImportedInvoices read;
    try {
        read = invoices::readInvoiceText(bytes, "faktury.txt", setting, {.centres = true, .analyticDigits = 2});
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    std::map<QString, std::pair<Decimal, Decimal>> totals;
    for (const Fakturyr& row : read.rows)
        fuzz::require(totals.emplace(row.kodfa, std::pair<Decimal, Decimal>()).second);
    for (const Doklfr& line : read.lines) {
        const auto found = totals.find(line.koddo);
        fuzz::require(found != totals.end());
        found->second.first += line.md;
        found->second.second += line.dal;
    }
    for (const Fakturyr& row : read.rows) {
        const auto& [debit, credit] = totals[row.kodfa];
        fuzz::require(row.muc == (debit == credit && debit > 0));
    }
    return 0;
}

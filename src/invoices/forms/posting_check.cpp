/*
 * Compares the posting of one side's invoices on an account the user chooses and prints the
 * mismatches, or says that there are none. Giving up the account ends it silently.
 */
#include "invoices/forms/posting_check.h"

#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "invoices/forms/checked_account.h"
#include "invoices/rules/posting_check.h"

namespace obrix::invoices {

void printSaldoCheck(Books& books, const QString& side)
{
    const std::optional<int> account = fmkontr(books);
    if (!account)
        return;
    // The block ends the progress window before the message or the print appears.
    auto rows = [&] {
        ui::ProgressWindow window(books, "Kontrola zaúčtování");
        return saldoMismatches(books, side, *account, window.progress());
    }();
    if (rows.empty())
        return ui::oznam(books, "V zaúčtování salda nebyly nalezeny chyby.");
    const bool received = side == "D";
    ui::tiskw(books, "r0kontr", Dataset::of(std::move(rows)),
              {{"q_md", received ? "Úhrada" : "Faktura"}, {"q_dal", received ? "Faktura" : "Úhrada"}});
}

} // namespace obrix::invoices

/*
 * Asks for an account number in a form; the number starts at 0, so confirming it untouched returns
 * 0, while cancelling returns no value.
 */
#include "invoices/forms/checked_account.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"

namespace obrix::invoices {

std::optional<int> fmkontr(Books& books)
{
    int quct = 0;
    ui::Form form(books, "Kontrola zaúčtování");
    form.row("Účet (0= všechny saldok. účty):", masterdata::accountBox(books, quct));
    form.buttons(ui::okButton("Zkontrolovat"), ui::cancelButton());
    return form.run() ? std::optional(quct) : std::nullopt;
}

} // namespace obrix::invoices

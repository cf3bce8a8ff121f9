/*
 * Asks for the side, the range of periods and the types of the open foreign invoices and prints
 * them; leaving the form prints nothing.
 */
#include "saldo/forms/foreign_open.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "posting/rules/invoice_lists.h"
#include "saldo/rules/balances.h"

namespace obrix::saldo {

using namespace ui;

void printForeignOpenItems(Books& books)
{
    const Period open = books.dod.row().dobd;
    // Both ends of the range start at the same period from the company's settings, so an unchanged
    // form covers one period.
    ForeignConditions chosen{.periods = {true, open, open}};
    Form form(books, "Tisk neuhrazených zahraničních faktur");
    form.translated();
    form.row(options(chosen.sides, {"Vše", "Dodavatelé", "Odběratelé"}).named("Výběr faktur"));
    form.row("Období (RRRR/MM):", periodRange(chosen.periods.from, chosen.periods.to));
    form.row("Výčet druhů faktur:", text(chosen.types, posting::listBoxWidth).upper());
    form.buttons(okButton("tisk"), cancelButton("konec"));
    if (form.run())
        tiskw(books, "r0faktzw", foreignOpenItems(books, chosen));
}

} // namespace obrix::saldo

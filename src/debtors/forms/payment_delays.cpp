/*
 * Reports how late customers pay, either one row per customer or one per invoice, on paper or in a
 * spreadsheet. The form fills the conditions, one query finds the invoice delays, and the customer
 * figures are derived from those same rows. Warnings about last year's data come before the output
 * and do not stop it, while finding no invoice does.
 */
#include "debtors/forms/payment_delays.h"

#include "debtors/forms/partner_bound.h"
#include "debtors/rules/payment_delays.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

namespace {

enum class Output { None, Print, Export };

Output askConditions(Books& books, DelayConditions& chosen)
{
    // Stays at printing unless the export button changes it; a form that is not accepted gives
    // None whatever is set here.
    Output output = Output::Print;
    Form form(books, "Podmínky pro tisk neplatičů");
    form.translated();
    form.row("Období vystavení:", periodRange(chosen.obd1, chosen.obd2));
    // The options count from 1, so 1 is the total per customer, which `showPaymentDelays` tests
    // for.
    form.group("Sestava:", [&] { form.row(options(chosen.volxx, {"Odběratel celkem", "Po fakturách"})); });
    form.row("Partneři:", orderedPair(partnerBound(books, chosen.fm1, "Partneři od"),
                                      partnerBound(books, chosen.fm2, "Partneři do")));
    form.buttons(okButton("tisk").icon("printer"),
                 okButton("export", [&] { output = Output::Export; }).icon("file-earmark-spreadsheet"),
                 cancelButton("konec"));
    return form.run() ? output : Output::None;
}

// Shared by both exports. An empty file name means nothing is saved, and success is announced only
// if the export returns true.
void save(Books& books, const Dataset& rows)
{
    if (const QString file = ulozxls(books, "Název souboru:"); !file.isEmpty())
        if (copytoxls(books, rows, file))
            oznam(books, tx(books.station, "Uloženo do souboru") + " " + file);
}

} // namespace

void showPaymentDelays(Books& books)
{
    DelayConditions chosen = DelayConditions::initial(books);
    const Output output = askConditions(books, chosen);
    if (output == Output::None)
        return;
    if (!books.faktury.all().exists())
        oznam(books, "Soubor faktur neobsahuje data");
    const Delays found = paymentDelays(books, chosen, books.station.clock.today());
    // One warning for each file that could not be read; the report goes on without last year.
    for (const QString& file : found.unread)
        warn(books, "Minulý rok nebyl započten: soubor " + file + " nelze přečíst.");
    if (!found.leftOut.isEmpty())
        warn(books, "Minulý rok nebyl započten. " + found.leftOut);
    // Checked after the warnings, so the user still learns that last year is missing when nothing
    // was found.
    if (!found.anyInvoice)
        return oznam(books, "Žádná faktura neodpovídá podmínce");
    books.station.interaction.notice("Počítám průměry");
    // The heading names the periods that the figures cover, not a wider range typed.
    const report::Values values{{"obd1", found.from}, {"obd2", found.to}};
    if (chosen.volxx == 1) {
        const auto customers = customerDelays(books, found.rows);
        if (output == Output::Export)
            return save(books, customerExport(customers));
        tiskw(books, "r0prumc", customerRows(customers), values);
        return;
    }
    if (output == Output::Export)
        return save(books, invoiceDelayExport(found.rows));
    tiskw(books, "r0prum", invoiceDelayRows(found.rows), values);
}

} // namespace obrix::debtors

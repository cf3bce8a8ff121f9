/*
 * Edits the header of a stored document: one dialog for its particulars, another for its period.
 * Each works on a local value and calls the storing rule after the user confirms, so cancelling
 * leaves the stored document as it was.
 */
#include "ledger/forms/document_header.h"

#include "ledger/forms/document_dialogs.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_store.h"
#include "posting/forms/report_conditions.h"

namespace obrix::ledger {

using namespace ui;

// The header is taken by value: the boxes edit this copy, and the caller's header does not change.
void poznamka(Books& books, Idoklady header)
{
    Form form(books, "Informace k dokladu");
    form.bind(header);
    form.row("Číslo dokladu:", number(header.doklad, 5).readOnly(), shown(header.druh), label("Období:"),
             shown(header.obdobi));
    form.row("Datum vyhotovení:", date(header.dat));
    form.row("Datum uskutečnění úč. případu:", date(header.datuskut));
    form.row("Specifikace dokladu:", text(header.pozn).chars(44));
    signatureRows(books, form, header);
    form.row("Poznámky k dokladu a k opravám:", memo(header.opravy, 6));
    storeButtons(form, [&] { storeParticulars(books, header); });
    form.run();
}

void zobdobi(Books& books, const Idoklady& header)
{
    // The opening document is refused before any dialog appears, because its period is fixed.
    if (header.doklad == openingDocument)
        throw Refusal(openingPeriodIsFixed);
    const PeriodBounds months = posting::fiscalMonths(books.station);
    Period qobd = months.clamped(header.obdobi);
    Form form(books, posting::withFiscalYear(books.station, "Změna účetního období"));
    form.row("Účetní období:", period(qobd, months));
    form.row(ano_ne());
    // The question follows a confirmed form, and the period is changed after a yes to both.
    if (form.run() && books.zq.jistota("Nastavit období dokladu na " + qobd.toString() + " ?"))
        changePeriod(books, header, qobd);
}

} // namespace obrix::ledger

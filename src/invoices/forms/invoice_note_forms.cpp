#include "invoices/forms/invoice_note_forms.h"

#include "framework/ui/forms.h"
#include "invoices/rules/invoice_notes.h"
#include "posting/rules/book.h"

namespace obrix::invoices {

using namespace ui;

namespace {

/// The lines that tell which invoice a dialog is about.
void invoiceRows(Form& form, Faktury& invoice, const QString& heading)
{
    form.row(heading, shown(invoice.cisfa));
    form.row("Odběratel:", shown(invoice.ad1fa));
    form.row("Ze dne:", shown(invoice.prifa));
    form.row("Na částku:", number(invoice.casfa, 14, 2).readOnly(), "Kč");
}

Choices blockChoices(Books& books)
{
    Choices choices;
    for (const QString& code : blockCodes(books))
        choices.push_back({code.isEmpty() ? QString(" ") : code, code});
    return choices;
}

} // namespace

bool ods_dobropis(Books& books, const Faktury& invoice)
{
    Faktury shownInvoice = invoice;
    CreditNoteState chosen = CreditNoteState::of(invoice, books.station.datum);
    // The date of a note to be verified can be typed at once; a state chosen later decides anew.
    bool takesDate = chosen.state != CreditNote::None;

    Form form(books, "Odsouhlasení dobropisu");
    invoiceRows(form, shownInvoice, "Dobropis č.:");
    // A chosen state shows the period it will be stored with: only a verified note is claimed by its date.
    form.row("Nastavit na:", list(chosen.state, {" - ", "Neověřený", "Ověřený"}).onChange([&] {
        takesDate = chosen.state == CreditNote::Verified;
        chosen.period = takesDate ? claimPeriod(invoice, chosen.date) : invoice.obdfa;
    }));
    // A date of the invoice's own period or earlier, or none, is claimed in the invoice's period, and the box says so.
    form.row("Ke dni:", date(chosen.date).enabledIf([&] { return takesDate; }).onLeave([&] {
        chosen.period = claimPeriod(invoice, chosen.date);
    }));
    form.row("Bude uplatněn v přiznání k DPH v období:", shown(chosen.period));
    form.buttons(okButton(" uložit", [&] { storeCreditNote(books, invoice, chosen); }), cancelButton(" konec"));
    return form.run();
}

bool pozn_fa(Books& books, const Faktury& invoice)
{
    Faktury shownInvoice = invoice;
    InvoiceNotes notes = InvoiceNotes::of(invoice);
    const bool isIssued = posting::bookOfSide(invoice.smefa) == posting::Book::Customers;

    Form form(books, "Oprava poznámky na faktuře");
    invoiceRows(form, shownInvoice, "Faktura č.:");
    form.row("Poznámka k faktuře:", text(notes.tip, 40));
    form.row("Blok pohledávek:", list(notes.block, blockChoices(books)).visibleIf(isIssued));
    form.row("Poznámka k pohled.:", text(notes.receivableNote, 30).visibleIf(isIssued));
    form.buttons(okButton(" uložit", [&] { storeNotes(books, invoice, notes); }), cancelButton(" konec"));
    return form.run();
}

} // namespace obrix::invoices

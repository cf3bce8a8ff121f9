/*
 * Takes a stored cash receipt or bank item, makes a PaymentTaxDocument of it and runs one dialog
 * in which the user completes, prints and saves that document. The boxes edit the dialog's own
 * copy, so what is typed into the document is stored only when storeTaxDocument runs in the save
 * button. Printing is a separate step that leaves the dialog open, which is why a number that
 * changes on saving has to be reported afterwards.
 */
#include "posting/forms/tax_document_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/partner_forms.h"
#include "posting/forms/card.h"
#include "posting/rules/payment_tax_document.h"

namespace obrix::posting {

using namespace ui;

namespace {

void customerRows(Books& books, Form& form, Afm& partner)
{
    // The address can be typed only while fcis is 0, that is for a customer not taken from the
    // register. The predicate holds the partner by reference, so the boxes lock as soon as a
    // number is chosen.
    const auto typed = [&partner](const Box& box) { return box.readOnlyIf([&partner] { return partner.fcis != 0; }); };
    const Box partnerNumber =
        masterdata::knownPartnerBox(books, partner.fcis, [&partner](const Afm& found) { partner = found; });
    const auto editNote = [&books, &partner, partnerNumber] {
        // A note needs a customer number, so without one the button leads to the number box. Where
        // the register has no FPOZN field, it does nothing.
        if (partner.fcis == 0)
            partnerNumber.focus();
        else if (books.afm.hasField(u"FPOZN"))
            masterdata::pafmpozn(books, partner.fcis);
    };
    form.row("Číslo:", partnerNumber.named("Odběratel"), gap(), button("poznámka", editNote).tabStop(false));
    form.row("Název:", typed(text(partner.fna1).chars(38)));
    form.row("", typed(text(partner.fna2).chars(38)));
    form.row("Ulice:", typed(text(partner.fuli)));
    form.row("PSČ, obec:", typed(number(partner.fpsc).blankZero()), typed(text(partner.fobe)));
    form.row("IČO:", typed(number(partner.fico).blankZero()),
             "DIČ:", typed(text(partner.fdic)).enabledIf(books.station.cfdph));
    form.row("Sídlo:", typed(text(partner.fsuli)));
    form.row("", typed(text(partner.fsobe)));
}

void amountRows(const Station& station, Form& form, Payment& payment)
{
    // Relies on the ensure() that opens dd_pl, as dereferencing an empty optional would be
    // undefined.
    const VatSplit& vat = *payment.vat;
    form.row("Osvob:", cardAmount(vat.base0));
    form.row(QString("%1 %:").arg(station.cfsd1), cardAmount(vat.base1), "Daň:", cardAmount(vat.vat1));
    form.row(QString("%1 %:").arg(station.cfsd2), cardAmount(vat.base2), "Daň:", cardAmount(vat.vat2));
    form.row("Celková částka:", cardAmount(payment.amount), "Kč");
    form.row("Celková částka:", cardAmount(payment.currencyAmount), payment.currency);
    form.row("Kurs:", shown(payment.rate).like(Platby::Kurspl));
}

/// The dialog of the tax document for a received payment.
void dd_pl(Books& books, PaymentTaxDocument document)
{
    ensure(document.payment.vat.has_value(), "only a payment with a VAT split gets a tax document");
    Form form(books, "Zadání a tisk daňového dokladu k přijaté platbě");
    form.bind(document.partner);
    form.beside([&] {
        form.section([&] {
            form.group("Hlavička:", [&] {
                form.row(options(document.kind, {"Daň.dokl", "Vrubopis", "Dobropis"}).across().named("Druh"));
                form.row("Evidenční číslo:", shown(document.number).like(Platby::Cddpl));
            });
            form.group("Data:", [&] {
                form.row("Zdan.plnění:", shown(document.payment.date), "Vystavení:", date(document.issued));
            });
            form.group("Částky:", [&] { amountRows(books.station, form, document.payment); });
        });
        form.group("Odběratel:", [&] { customerRows(books, form, document.partner); });
    });
    form.row("Text:", text(document.note).like(Platby::Poznddpl).chars(40).wide().enabledIf(books.station.cfdph));

    // Assigned only by the save button, so it is meaningful only after run() has returned true.
    qint64 storedNumber = 0;
    const Button save = okButton("uložit", [&] {
        // stay() leaves the handler and keeps the dialog open; a declined question therefore never
        // reaches the storing below it.
        if (!jistota(books, "Přejete si tento doklad uložit ?", true))
            stay();
        storedNumber = storeTaxDocument(books, document);
    });
    const auto print = [&] {
        // The printout carries the number shown so far, which is not final until the document is
        // stored.
        tiskw(books, "dd_pl", printedRow(books, document));
        save.focus();
    };
    const auto cancel = [&] {
        if (!jistota(books, "Přejete si tento doklad stornovat ?"))
            stay();
    };
    form.buttons(button("tisk", print).icon("printer"), save, cancelButton("konec", cancel));
    // Saving may yield another number than the one shown: if 15 was shown and the document was
    // stored as 16, the warning names both, since a copy printed earlier still says 15.
    if (!form.run())
        notice(books, "Doklad byl stornován !");
    else if (storedNumber != document.number)
        warn(books,
             QString("Číslo %1 mezitím použil jiný uživatel.\nDoklad byl uložen pod číslem %2, vytiskněte jej znovu.")
                 .arg(document.number)
                 .arg(storedNumber));
}

} // namespace

void issueTaxDocument(Books& books, const Pokladna& receipt)
{
    dd_pl(books, PaymentTaxDocument::of(books, receipt));
}

void issueTaxDocument(Books& books, const Platby& item)
{
    dd_pl(books, PaymentTaxDocument::of(books, item));
}

} // namespace obrix::posting

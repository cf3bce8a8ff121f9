/*
 * Builds the customer part of a document form: the box for the partner's number, and the rows
 * typed by hand when there is none. The box writes straight into the document's partner field and
 * hands the partner's record to `found`, which takes over the rest. The lambdas hold references to
 * the caller's books and document, so both must outlive the form.
 */
#include "framework/ui/forms.h"
#include "issuing/forms/documents_forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/partners.h"

namespace obrix::issuing {

ui::Box customerBox(Books& books, qint64& partner, std::function<void(const Afm&)> found, bool byCompanyNumber)
{
    // The number is set before `found` runs, so the callback sees a document that already carries
    // the new partner.
    const auto pick = [&books, &partner, found] {
        if (const auto picked = masterdata::hledafm(books)) {
            partner = picked->fcis;
            found(*picked);
        }
    };
    if (byCompanyNumber)
        return masterdata::knownPartnerBox(books, partner, found).onKey(Qt::CTRL | Qt::Key_Return, pick);
    return masterdata::partnerBox(books, partner, found)
        .onLeave([&books, &partner, found] {
            // Zero means a customer typed by hand, so it passes without a lookup and without a
            // call of `found`.
            if (partner == 0)
                return;
            const auto known = masterdata::findPartner(books, partner);
            if (!known)
                throw Refusal("Dvakrát klikněte pro výběr !", Refusal::Style::Passing);
            found(*known);
        })
        .onKey(Qt::CTRL | Qt::Key_Return, pick);
}

void customerRows(ui::Form& form, Books& books, IssuedDocument& document, std::function<void(const Afm&)> found)
{
    using namespace ui;
    // Tested through the reference, so a partner number disables the boxes and a return to 0 opens
    // them.
    const auto typed = [&document] { return document.llcfm == 0; };
    form.row("Odběratel:", customerBox(books, document.llcfm, std::move(found)));
    form.row("", text(document.llna1, 70).enabledIf(typed));
    form.row("", text(document.llna2, 70).enabledIf(typed));
    form.row("Ulice:", text(document.lluli, 30).enabledIf(typed),
             "PSČ:", number(document.llpsc, 5).blankZero().enabledIf(typed));
    form.row("Obec:", text(document.llobe, 30).enabledIf(typed),
             "IČO:", number(document.llico, 8).blankZero().enabledIf(typed));
    form.row("DIČ:", text(document.lldic, 14).enabledIf([&books, typed] { return typed() && books.station.cfdph; }));
}

void registeredRows(ui::Form& form, IssuedDocument& document)
{
    using namespace ui;
    const auto typed = [&document] { return document.llcfm == 0; };
    form.row("Adresa podle rejsříku:", text(document.llsuli, 30).enabledIf(typed));
    form.row("", text(document.llsobe, 30).enabledIf(typed));
}

} // namespace obrix::issuing

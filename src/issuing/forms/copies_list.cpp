/*
 * Lists the stored copies of issued documents and lets the user search, reprint, mail and correct
 * them. The mark in dru decides the path: Z is an advance, C a foreign-language document, and the
 * rest are treated as goods invoices. For each action the document is rebuilt from its copy. A
 * correction then goes through the same form as a new document, and the copy is handed to the
 * store along with it, which sets it apart from a first issue.
 */
#include "issuing/forms/copies_list.h"
#include "issuing/forms/documents_forms.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/copies.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issue_store.h"

namespace obrix::issuing {

using namespace ui;

namespace {

void correctAdvance(Books& books, const Opisy& copy)
{
    AdvanceDocument document = advanceOf(books, copy);
    // Marks the document as a correction: the advance form then asks neither before storing nor
    // before leaving.
    document.head.iopisy = true;
    // Declared outside the callback because untilStored returns just the form's answer, while the
    // warning below needs the result of the store.
    IssueOutcome outcome;
    if (untilStored(
            books, [&] { return tifaktz(books, document); }, [&] { outcome = storeAdvance(books, document, copy); }) !=
        DocumentAnswer::Store)
        return;
    // With dulozf off a missing pending row is normal, so the user is told to correct it by hand
    // only when the setting is on.
    if (books.dodf.row().dulozf && !outcome.pending)
        oznam(books, pendingNotFound + "\nOpravte si ji ručně.");
}

void correctForeign(Books& books, const Opisy& copy)
{
    ForeignDocument document = foreignOf(books, copy);
    document.head.iopisy = true;
    IssueOutcome outcome;
    if (untilStored(
            books, [&] { return tifaktcw(books, document); }, [&] { outcome = storeForeign(books, document, copy); }) !=
        DocumentAnswer::Store)
        return;
    // Here the store itself reports whether it looked for a pending row, so no setting is
    // consulted.
    if (outcome.seeksPending && !outcome.pending)
        oznam(books, pendingNotFound + "\nOpravte si ji ručně.");
}

IssuedDocument reloaded(Books& books, const Opisy& copy)
{
    // Rebuilding takes two steps, as the second needs the books besides the copy. Correcting and
    // reprinting both come through here and so work on the same figures.
    IssuedDocument document = documentOf(copy);
    restoreBases(books, document);
    return document;
}

void correctCopy(Books& books, const Opisy& copy)
{
    // The two special kinds have to be sorted out first; everything below treats the copy as a
    // goods invoice.
    if (copy.dru == "Z")
        return correctAdvance(books, copy);
    if (copy.dru == "C")
        return correctForeign(books, copy);
    IssuedDocument document = reloaded(books, copy);
    untilStored(
        books, [&] { return tifaktw(books, document); }, [&] { storeAsked(books, document, copy); });
}

} // namespace

void showCopies(Books& books)
{
    QString name, items;
    bool filtered = false;
    const Grid grid(books.opisy.all(), {{"DR", Opisy::Dru},
                                        {"Var.symb.", Opisy::Cis},
                                        {"Dne", Opisy::Dat},
                                        {"Částka", Opisy::Ocastka},
                                        {"Měna", Opisy::Onapmena},
                                        {"Dodavatel / Odběratel", Opisy::Adr1}});
    // Starts at the end of the list.
    grid.last();
    const auto apply = [&] {
        // An empty function takes the filter off and shows all copies again. The search texts are
        // read when the filter runs, so the current entries count.
        if (filtered)
            grid.filter([&](const Opisy& copy) { return passesSearch(copy, name, items); });
        else
            grid.filter({});
    };
    const Box filter = check(filtered, "FILTR").tabStop().onChange(apply);
    // With the filter on, a changed text applies as soon as its field is left. With it off, the
    // focus moves to the box, where the search can be switched on.
    const auto leaveSearch = [&, filter] {
        if (filtered)
            apply();
        else
            filter.focus();
    };
    const auto correct = [&] {
        const auto copy = grid.current();
        if (!copy)
            return;
        // Checked before the document is rebuilt, so a kind that cannot be corrected is refused
        // before any form opens.
        if (!copyKindOf(copy->dru).corrects)
            throw Refusal("Tento typ dokladu nelze opravit.");
        correctCopy(books, *copy);
    };

    // An advance or foreign-language copy is mailed from its print dialog, whose export leads on to the mail form; a
    // goods invoice's copy goes to the mail as its own PDF.
    const auto reprint = [&](bool sendMail) {
        // Empty when no row is current, for instance in an empty list; the button then does
        // nothing.
        const auto copy = grid.current();
        if (!copy)
            return;
        if (!copyKindOf(copy->dru).reprints)
            throw Refusal("Tento typ dokladu nelze opsat.");
        // The wish to mail is passed on for goods invoices alone; the other two kinds print the
        // same way from either button.
        if (copy->dru == "Z")
            printAdvance(books, advanceOf(books, *copy));
        else if (copy->dru == "C")
            printForeign(books, foreignOf(books, *copy));
        else
            tisk_fa(books, reloaded(books, *copy), sendMail);
    };

    Form form(books, "Seznam faktur pro opisy");
    form.row("Název:", text(name, 30).onLeave(leaveSearch), "Položky:", text(items, 30).onLeave(leaveSearch), filter);
    form.row(grid);
    form.buttons(button("opis", [&] { reprint(false); }).returnsFocus(),
                 button("e-mail", [&] { reprint(true); }).icon("envelope").returnsFocus(),
                 button("oprava", correct).returnsFocus(), closeButton());
    form.run();
}

} // namespace obrix::issuing

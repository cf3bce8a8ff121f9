/*
 * Binds the names of the issuing commands to the functions that run them. A command opens the
 * books its task works with and, where it issues or corrects documents, takes exclusive locks that
 * last until the function returns. The issuing commands then loop: a new document is made, its
 * form shown and the store run through untilStored, and the form's answer decides whether another
 * one follows. The remaining commands hand over to a single form or list. The functions share no
 * state except the books they are given.
 */
#include "issuing/commands.h"

#include "framework/data/access.h"
#include "framework/ui/forms.h"
#include "issuing/forms/code_lists.h"
#include "issuing/forms/copies_list.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/issue_store.h"

namespace obrix::issuing {

namespace {

/// Issues goods invoices, debit and credit notes, one after another, until the user leaves.
void tifakt(Books& books)
{
    prginit(books, 'O', 'V');
    // The copies and doklfr are missing from this list because the exclusive locks below take
    // them.
    books.open(books.dod, books.dodf, books.drufakt, books.dandok, books.afm, books.ccenik, books.anucty, books.syucty,
               books.str, books.uzakaz, books.fakturyr, books.nast_vf, books.meny, books.uzivatel);
    // Both locks stand outside the loop, so they are held from the first document to the last,
    // also while the user is typing. Every path out of the function releases them. The command
    // tifakto takes the same two in the same order.
    const Lock copies = books.opisy.exclusive();
    const Lock lines = books.doklfr.exclusive();
    for (;;) {
        // Made anew in each round, so nothing typed into one document carries over to the next.
        IssuedDocument document = newGoodsInvoice(books, books.station.datum);
        // The form and the store go in as two callbacks, and the form's answer comes back. Any
        // answer other than Store ends the whole command here; there is no way on to the next
        // document without storing, unlike in the loops below.
        if (untilStored(
                books, [&] { return tifaktw(books, document); }, [&] { storeAsked(books, document); }) !=
            InvoiceAnswer::Store)
            return;
        ui::notice(books, "Doklad byl uložen");
    }
}

/// Maintains the price list.
void pcenik(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.ccenik, books.dod, books.anucty, books.syucty);
    showPriceList(books);
}

/// Maintains the types of issued invoices.
void pnastvf(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.nast_vf, books.dod, books.drufakt, books.dandok);
    showIssuedInvoiceTypes(books);
}

/// Lists the copies of issued documents, to correct them.
void tifakto(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.afm, books.drufakt, books.dandok, books.str, books.anucty, books.syucty,
               books.meny, books.uzakaz, books.fakturyr, books.ccenik, books.nast_vf, books.faktvz, books.vstup,
               books.uzivatel);
    // The locks of tifakt are needed here too, since a copy of a goods invoice is corrected
    // through the same form and the same store.
    const Lock copies = books.opisy.exclusive();
    const Lock lines = books.doklfr.exclusive();
    showCopies(books);
}

/// Bills late payers their penalties, one document after another.
void tifaktp(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.fakturyr, books.faktury, books.drufakt, books.dandok, books.afm, books.str);
    const Lock copies = books.opisy.exclusive();
    for (;;) {
        PenaltyDocument document = newPenalty(books, books.station.datum);
        // Three answers are possible: End leaves the command, Store gives the notice and goes on,
        // and Next goes on silently with a fresh document, the one just shown being dropped.
        const DocumentAnswer answer = untilStored(
            books, [&] { return tifaktpw(books, document); }, [&] { storePenalty(books, document); });
        if (answer == DocumentAnswer::End)
            return;
        if (answer == DocumentAnswer::Store)
            ui::notice(books, "Doklad byl uložen");
    }
}

/// Corrects the output tax of unpaid receivables, and declares it again after their payment.
void tifaktiCommand(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.fakturyr, books.faktury, books.drufakt, books.dandok, books.afm, books.meny,
               books.str);
    const Lock copies = books.opisy.exclusive();
    for (;;) {
        // Made with the station's date at the start of each round, so a date changed at the
        // station meanwhile counts from the next document on.
        TaxCorrection document = newTaxCorrection(books, books.station.datum);
        const DocumentAnswer answer = untilStored(
            books, [&] { return tifakti(books, document); }, [&] { storeTaxCorrection(books, document); });
        if (answer == DocumentAnswer::End)
            return;
        if (answer == DocumentAnswer::Store)
            ui::notice(books, "Doklad byl uložen");
    }
}

/// Issues advance invoices.
void tifaktzCommand(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.fakturyr, books.drufakt, books.dandok, books.afm, books.meny, books.str);
    const Lock copies = books.opisy.exclusive();
    for (;;) {
        AdvanceDocument document = newAdvance(books, books.station.datum);
        // tifaktz only edits the document and answers; writing it is left to storeAdvance in the
        // second callback.
        const DocumentAnswer answer = untilStored(
            books, [&] { return tifaktz(books, document); }, [&] { storeAdvance(books, document); });
        if (answer == DocumentAnswer::End)
            return;
        if (answer == DocumentAnswer::Store)
            ui::notice(books, "Doklad byl uložen");
    }
}

/// Issues invoices in a foreign language under one of the user's forms.
void tifaktc(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.drufakt, books.dandok, books.afm, books.meny, books.faktvz, books.ccenik,
               books.vstup, books.str, books.fakturyr);
    const Lock copies = books.opisy.exclusive();
    // The form is picked once for the whole run. Leaving the choice empty ends the command before
    // any document is made.
    const auto form = nastcjf(books);
    if (!form)
        return;
    // Lives across the loop, as it carries the rate from one document to the next.
    ForeignRun run = foreignRun(books, *form);
    for (;;) {
        // Read again for every document by its record number, so that a change of the row since
        // the last round is seen, not the state at the time of the choice.
        run.form = books.faktvz.read(form->recno);
        ForeignDocument document = newForeign(books, run, books.station.datum);
        const auto show = [&] {
            const DocumentAnswer answer = tifaktcw(books, document);
            // Noted as soon as the form returns and whatever it answers: a rate of 25.1 entered in
            // a document that is then dropped still reaches the next newForeign through run.
            run.rate = document.head.pp_kurs;
            return answer;
        };
        const DocumentAnswer answer = untilStored(books, show, [&] { storeForeign(books, document); });
        if (answer == DocumentAnswer::End)
            return;
        if (answer == DocumentAnswer::Store)
            ui::notice(books, "Doklad byl uložen");
    }
}

/// Prepares items per customer for the invoices of the month's end.
void tifaktd(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.drufakt, books.dandok, books.afm, books.ccenik, books.vstup, books.str);
    // No lock on the copies is held during this form, unlike in the commands that issue documents.
    preparationForm(books);
}

/// The settings of issuing.
void pdodvfCommand(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dodf);
    pdodvf(books);
}

} // namespace

// The keys are the bare command names. Three functions bear the suffix Command because a form
// function in this namespace already has the bare name; the suffix must not get into the key.
void addCommands(Commands& commands)
{
    commands["tifakt"] = tifakt;
    commands["pcenik"] = pcenik;
    commands["tifakto"] = tifakto;
    commands["pnastvf"] = pnastvf;
    commands["pdodvf"] = pdodvfCommand;
    commands["tifaktp"] = tifaktp;
    commands["tifakti"] = tifaktiCommand;
    commands["tifaktz"] = tifaktzCommand;
    commands["tifaktc"] = tifaktc;
    commands["tifaktd"] = tifaktd;
}

} // namespace obrix::issuing

#include "issuing/commands.h"

#include "framework/data/access.h"
#include "framework/ui/forms.h"
#include "issuing/forms/code_lists.h"
#include "issuing/forms/copies_list.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/issue_store.h"

namespace obrix::issuing {

namespace {

/// Issues goods invoices, debit and credit notes, one after another, until the user leaves.
void tifakt(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.dodf, books.drufakt, books.dandok, books.afm, books.ccenik, books.anucty, books.syucty,
               books.str, books.uzakaz, books.fakturyr, books.nast_vf, books.meny, books.uzivatel);
    const Lock copies = books.opisy.exclusive();
    const Lock lines = books.doklfr.exclusive();
    for (;;) {
        IssuedDocument document = newGoodsInvoice(books, books.station.datum);
        for (;;) {
            if (tifaktw(books, document) != InvoiceAnswer::Store)
                return;
            try {
                storeAsked(books, document);
                break;
            } catch (const Refusal& refusal) {
                ui::oznam(books, refusal.text());
            }
        }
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
               books.meny, books.uzakaz, books.fakturyr, books.ccenik, books.nast_vf, books.uzivatel);
    const Lock copies = books.opisy.exclusive();
    const Lock lines = books.doklfr.exclusive();
    showCopies(books);
}

/// The settings of issuing.
void pdodvfCommand(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dodf);
    pdodvf(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["tifakt"] = tifakt;
    commands["pcenik"] = pcenik;
    commands["tifakto"] = tifakto;
    commands["pnastvf"] = pnastvf;
    commands["pdodvf"] = pdodvfCommand;
}

} // namespace obrix::issuing

#include "vat/commands.h"

#include "vat/forms/code_lists.h"
#include "vat/forms/list_conditions.h"
#include "vat/forms/other_documents.h"
#include "vat/forms/vat_dialog.h"
#include "vat/rules/kinds.h"

namespace obrix::vat {

namespace {

/// The VAT returns, the lists of tax documents and the two further filings.
void t0dane(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.dodn, books.dod_xml, books.afm, books.dandok, books.pokladna, books.faktury,
               books.platby, books.danej, books.idoklady, books.dane_id, books.pdp_cis, books.pdp_zaz);
    danes(books);
}

/// Checks that the documents' tax is on the VAT accounts.
void daneko(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.pokladna, books.faktury, books.platby, books.hlaknif, books.dane_id, books.kniha,
               books.idoklady);
    showPostingCheck(books);
}

/// Keeps the tax documents that stand outside the books.
void daneji(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.dandok, books.danej);
    adaneji(books);
}

/// Lists the tax documents for received advances.
void t0dandok(Books& books)
{
    prginit(books, 'P', 'K');
    books.open(books.dod, books.pokladna, books.platby);
    showAdvanceConditions(books);
}

/// Lists the customers' credit notes.
void t0dobropisy(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.faktury);
    showCreditNoteConditions(books);
}

/// Keeps the kinds of tax documents.
void pdand(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.dandok, books.dod);
    upgradeKinds(books);
    showKinds(books);
}

/// Keeps the kinds of reverse-charge supplies.
void pdp_cis(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.pdp_cis, books.dod);
    showSupplyKinds(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["t0dane"] = t0dane;
    commands["daneko"] = daneko;
    commands["daneji"] = daneji;
    commands["t0dandok"] = t0dandok;
    commands["t0dobropisy"] = t0dobropisy;
    commands["pdand"] = pdand;
    commands["pdp_cis"] = pdp_cis;
}

} // namespace obrix::vat

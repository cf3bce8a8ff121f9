#include "ledger/commands.h"

#include "ledger/forms/document_book.h"
#include "ledger/forms/document_kinds.h"
#include "ledger/forms/entry_form.h"
#include "ledger/forms/job_correction.h"

namespace obrix::ledger {

namespace {

/// Enters an internal document, or the opening balance.
void poriz(Books& books, EntryMode mode)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.drudokl, books.syucty, books.anucty, books.str, books.uzakaz, books.dandok, books.kniha,
               books.uzivatel);
    enterDocument(books, mode);
}

/// Keeps the kinds of internal documents.
void pddokl(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.drudokl, books.dod);
    showDocumentKinds(books);
}

/// Shows the book of internal documents.
void prehled(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.drudokl, books.kniha, books.idoklady, books.syucty, books.anucty, books.str,
               books.uzakaz, books.uzivatel, books.dandok, books.dane_id);
    prehledd(books);
}

/// Corrects the jobs on the lines of internal documents.
void oprzak(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.uzakaz, books.kniha);
    if (!books.kniha.all().exists())
        throw Refusal("Není nic zaúčtováno !");
    correctJobs(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["poriz(1)"] = [](Books& books) { poriz(books, EntryMode::ByHand); };
    commands["poriz(3)"] = [](Books& books) { poriz(books, EntryMode::Opening); };
    commands["pddokl"] = pddokl;
    commands["prehled"] = prehled;
    commands["oprzak"] = oprzak;
}

} // namespace obrix::ledger

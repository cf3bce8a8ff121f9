#include "debtors/commands.h"

#include "debtors/forms/debtors_overview.h"
#include "framework/data/access.h"
#include "framework/ui/messages.h"

namespace obrix::debtors {

namespace {

/// Lists the customers who owe, under conditions.
void t0nepl(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.afm, books.str, books.faktury);
    if (!books.faktury.all().exists())
        return ui::oznam(books, "Soubor faktur neobsahuje data");
    showDebtorsOverview(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["t0nepl"] = t0nepl;
}

} // namespace obrix::debtors

/*
 * Builds the table that leads from the name of a command to the function that runs it on the
 * books. The commands of the shell itself are entered first; then one and the same map goes
 * through addCommands of every module and is returned complete. Nothing runs while it is built: a
 * caller looks a name up and calls what it finds with its own Books.
 */
#include "shell/commands.h"

#include "admin/commands.h"
#include "bank/commands.h"
#include "bankimport/commands.h"
#include "books/commands.h"
#include "cash/commands.h"
#include "debtors/commands.h"
#include "framework/data/books.h"
#include "framework/data/repair.h"
#include "framework/ui/user_forms.h"
#include "invoices/commands.h"
#include "issuing/commands.h"
#include "ledger/commands.h"
#include "masterdata/commands.h"
#include "payorders/commands.h"
#include "saldo/commands.h"
#include "shell/forms/dialogs.h"
#include "shell/forms/printer_settings.h"
#include "shell/start_up.h"
#include "statements/commands.h"
#include "vat/commands.h"

namespace obrix::shell {
namespace {

/// The change of user.
void zmenuziv(Books& books)
{
    prginit(books);
    // When the login does not succeed, the user who was logged in before stays, and the message
    // says so.
    if (!logInHere(books))
        books.zq.oznam("Zůstal přihlášen původní uživatel !");
}

/// The environment information in place of the main form.
void prostrw(Books& books)
{
    // The same form is also entered bare as "fm_prostrw"; only "prostrw" goes through prginit
    // first.
    prginit(books);
    fm_prostrw(books);
}

} // namespace

Commands allCommands()
{
    Commands commands{
        {"zmenuziv", zmenuziv},
        {"zmenheslo", ui::zmenheslo},
        {"zhesla", ui::zhesla},
        {"pravap", ui::pravap},
        {"reindex", [](Books& books) { reindex(books); }},
        {"opravaw", [](Books& books) { opravaw(books); }},
        {"fm_prostrw", fm_prostrw},
        {"prostrw", prostrw},
        {"qinstalw", qinstalw},
        {"pinstt", pinstt},
    };
    // A name leads to a single function, so it has to be unique across all these modules.
    masterdata::addCommands(commands);
    ledger::addCommands(commands);
    cash::addCommands(commands);
    bank::addCommands(commands);
    saldo::addCommands(commands);
    invoices::addCommands(commands);
    vat::addCommands(commands);
    books::addCommands(commands);
    statements::addCommands(commands);
    admin::addCommands(commands);
    payorders::addCommands(commands);
    issuing::addCommands(commands);
    bankimport::addCommands(commands);
    debtors::addCommands(commands);
    return commands;
}

} // namespace obrix::shell

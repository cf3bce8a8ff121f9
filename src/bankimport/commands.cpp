#include "bankimport/commands.h"

#include "bankimport/forms/settings_form.h"
#include "framework/data/access.h"

namespace obrix::bankimport {

namespace {

/// Edits the bank imports. No station can import meanwhile, so the pack at the end is safe.
void nastipl(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.nastimp);
    const Lock imports = books.nastimp.exclusive();
    showImportSettings(books);
    books.transaction([&] { books.nastimp.pack(); });
}

} // namespace

void addCommands(Commands& commands)
{
    commands["nastipl"] = nastipl;
}

} // namespace obrix::bankimport

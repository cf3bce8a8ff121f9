/*
 * Binds a grid straight to the settings table of the books it is given and runs it in a form whose
 * only button closes it, so there is no cancel to take an edit back.
 */
#include "novyr/forms/import_settings.h"

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::novyr {

using namespace ui;

void correctImportSettings(Books& fresh)
{
    const Grid grid(fresh.nastimp);
    grid.columns({{"NAZEV", Nastimp::Nazev},
                  {"TYPIMP", Nastimp::Typimp},
                  {"SOUBEX", Nastimp::Soubex},
                  {"SOUBVF", Nastimp::Soubvf},
                  {"SOUBUC", Nastimp::Soubuc}});
    grid.editable();

    Form form(fresh, "NASTIMP");
    form.row(grid.lines(12));
    form.buttons(closeButton());
    form.run();
}

} // namespace obrix::novyr

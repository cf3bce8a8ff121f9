/*
 * Asks whether to drop an unstored document and reports the drop once the user agrees.
 */
#include "framework/ui/forms.h"
#include "issuing/forms/documents_forms.h"

namespace obrix::issuing {

void confirmDrop(Books& books)
{
    if (!ui::jistota(books, "Přejete si tento doklad stornovat ?"))
        ui::stay();
    ui::notice(books, "Doklad byl stornován !");
}

} // namespace obrix::issuing

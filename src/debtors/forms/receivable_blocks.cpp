/*
 * Shows the receivable blocks, ordered by `Drubl`, as an editable code list that can be printed.
 */
#include "debtors/forms/receivable_blocks.h"

#include "framework/ui/code_list.h"
#include "framework/ui/printing.h"

namespace obrix::debtors {

using namespace ui;

void showReceivableBlocks(Books& books)
{
    const auto blocks = books.blokypoh.all().orderBy(Blokypoh::Drubl);
    CodeList list(books, "Oprava bloků pohledávek", blocks);
    list.column("Bl.", Blokypoh::Drubl).upper();
    list.column("Název bloku", Blokypoh::Nazbl);
    list.column("Konkurz", Blokypoh::Konkurz);
    list.column("Žalovaná", Blokypoh::USoudu);
    // The rows are fetched when printing is asked for, not when the list opens.
    list.onPrint([&] { tiskw(books, "r0blokypoh", Dataset::of(blocks.rows())); });
    list.run();
}

} // namespace obrix::debtors

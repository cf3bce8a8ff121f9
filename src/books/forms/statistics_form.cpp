/*
 * Asks for a range of periods and, unless the form is cancelled, prints the document counts for
 * it, adding a title to each row from its kind.
 */
#include "books/forms/statistics_form.h"

#include "books/rules/statistics.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"

namespace obrix::books {

using namespace ui;

void showStatistics(Books& books)
{
    // Both ends start at the same period, so accepting the form unchanged covers just that one.
    Period qobd1 = books.dod.row().dobd, qobd2 = qobd1;
    Form form(books, "Statistika za období");
    form.translated();
    form.row("Období:", periodRange(qobd1, qobd2));
    form.buttons(okButton("O K"), cancelButton("konec"));
    if (!form.run())
        return;
    tiskw(books, "r0info",
          Dataset::of(documentStatistics(books, qobd1, qobd2),
                      {{"ntyp", [](const InfoRow& row) { return kindTitle(row.typ); }}}),
          {{"qobd1", qobd1}, {"qobd2", qobd2}});
}

} // namespace obrix::books

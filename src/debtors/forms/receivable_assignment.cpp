/*
 * Lets the user tick receivables to assign and exports them, round after round, until the form is
 * left without exporting. The rows are loaded once and outlive each round, while the grid and form
 * are built afresh over them. Before each export the remainders are checked against the stored
 * ones, and any change sends the user back to the list.
 */
#include "debtors/forms/receivable_assignment.h"

#include "debtors/rules/receivable_assignment.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

void showReceivableAssignment(Books& books)
{
    if (!jistota(books, "Vybrat pohledávky k postoupení ?"))
        return;
    std::vector<AssignedReceivable> rows = assignableReceivables(books);
    while (true) {
        // Starts false in each round, so leaving the form by any way but the export button ends
        // the loop.
        bool exporting = false;
        const Grid grid(rows);
        grid.column("Vyber", AssignedReceivable::Vyber).editable();
        grid.column("Částka", AssignedReceivable::Zbyfa, "999 999 999.99");
        grid.column("Splatná", AssignedReceivable::Datfa);
        grid.column("Odběratel", AssignedReceivable::Ad1fa);
        grid.column("Var.symb.", AssignedReceivable::Cisfa);

        Form form(books, "Příprava postoupení pohledávek");
        form.row(grid.lines(15));
        form.row("Celkem vybráno:", shown([&] { return tickedTotal(rows); }).mask("999 999 999.99").named("Celkem"));
        form.buttons(button("export",
                            [&] {
                                // Set before closing, as the code after the form tells an export
                                // from a plain exit by this flag alone.
                                exporting = true;
                                form.close();
                            }),
                     cancelButton("konec"));
        form.run();
        if (!exporting)
            return;

        // What is assigned is what the invoices owe now: a change made meanwhile goes back to the user first.
        if (const QString changed = changedReceivablesMessage(takeStoredRemainders(books, rows)); !changed.isEmpty()) {
            oznam(books, changed);
            // The next round builds a new grid over the refreshed rows, so the user decides again
            // on current amounts.
            continue;
        }
        // Done only once the check has passed, and before either export, as both are made from
        // these rows.
        fillDebtors(books, rows);
        // Yes exports without asking for a file name; no asks for one, and an empty name exports
        // nothing.
        if (jistota(books, "Exportovat přes EXCEL ?", true)) {
            copytoxls(books, assignmentExport(rows, true));
        } else if (const QString file = ulozxls(books, "Název souboru:"); !file.isEmpty()) {
            if (copytoxls(books, assignmentExport(rows, false), file))
                oznam(books, tx(books.station, "Uloženo do souboru") + " " + file);
        }
    }
}

} // namespace obrix::debtors

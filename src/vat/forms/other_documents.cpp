/*
 * Lists the other tax documents in a grid over books.danej and uses one entry form both to add and
 * to correct them. The list hands a row to adanejp by value; the form edits that copy, and its
 * save hook passes it to storeOtherDocument. An empty result means that the form was left without
 * saving, so the list neither moves nor reloads.
 */
#include "vat/forms/other_documents.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/forms/vat_boxes.h"
#include "vat/rules/other_documents.h"

namespace obrix::vat {

using namespace ui;
using namespace posting;

namespace {

/// The entry form of one other tax document, new or `listed` as the list shows it. Gives it as stored.
std::optional<Danej> adanejp(Books& books, Danej row, const std::optional<Danej>& listed = {})
{
    auto assignment = ReturnAssignment::shown(row.ddpriz, row.ddobd, row.obdobi1);
    const auto save = [&] {
        // An interval of periods goes only with the document's own period: one from period 1 to 3
        // that is assigned elsewhere is refused before anything is stored.
        if (row.obdobi1 != row.obdobi2 && assignment.kind != VatReturn::OwnPeriod)
            throw Refusal(intervalOnlyRegular, Refusal::Style::Stop);
        // storeIn is handed obdobi1, which is also bound to a box. Working on a copy keeps the
        // typed values in the form if the store throws.
        Danej stored = row;
        assignment.storeIn(stored.ddpriz, stored.ddobd, stored.obdobi1);
        row = storeOtherDocument(books, stored, listed);
    };

    Form form(books, "Zadání jiného daňového dokladu");
    form.bind(row);
    // While the document belongs to its own period, the assignment has to follow the first period
    // typed here.
    form.row("V období:", periodRange(row.obdobi1, row.obdobi2).onLeave([&] {
        if (assignment.kind == VatReturn::OwnPeriod)
            assignment.period = row.obdobi1;
    }));
    form.row("Druh:", anyKindBox(books, row.drudd, row.smedd), shown(row.smedd).named("Směr"));
    form.row("Číslo dokladu:", number(row.cisdd));
    form.row("Popis dokladu:", text(row.popisdd));
    form.row(basesAndVat(books, row.casdd0, row.casdd1, row.dandd1, row.casdd2, row.dandd2));
    form.row(returnAssignmentBoxes(assignment, "Řádné v uvedeném období"));
    form.buttons(okButton("uložit", save), cancelButton());
    return form.run() ? std::optional(row) : std::nullopt;
}

} // namespace

void adaneji(Books& books)
{
    const Grid grid(books.danej);
    grid.column("Od období", Danej::Obdobi1).markIf(Danej::Ddpriz > 0).textColour([](const Danej& row) {
        return row.ddpriz == 2 ? marks::red : QColor();
    });
    grid.columns({{"Do období", Danej::Obdobi2}, {"DD", Danej::Drudd}, {"Popis zdanitelného plnění", Danej::Popisdd}});

    const auto add = [&] {
        const Dod company = books.dod.row();
        const Danej blank{.obdobi1 = company.dobd, .obdobi2 = company.dobd, .drudd = company.def_ddp, .smedd = "P"};
        // The returned row is the stored one, so its recno finds the new document in the grid.
        if (const auto row = adanejp(books, blank))
            grid.goTo(row->recno);
        grid.focus();
    };
    const auto correct = [&] {
        // The listed row goes in twice: as the copy to edit, and as the unedited state that
        // storeOtherDocument receives beside it.
        if (const auto listed = grid.current())
            if (adanejp(books, *listed, listed))
                grid.reload();
    };
    const auto remove = [&] {
        // Without a current row the question is not asked.
        if (grid.current() && jistota(books, "Vymazat nastavení daň.dokladu ?"))
            grid.remove();
    };

    Form form(books, "Nastavení jiných daňových dokladů");
    form.row(grid.onChoose(correct));
    form.buttons(button("nový", add).icon("plus-lg"), button("oprav", correct).icon("pencil").returnsFocus(),
                 button("vymaž", remove).icon("trash").returnsFocus(), gap(), closeButton());
    form.run();
}

} // namespace obrix::vat

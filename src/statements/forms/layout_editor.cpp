/*
 * Shows the rows of one layout in an editable grid, with buttons that insert, delete, renumber and
 * print them. Plain cells are edited in the grid itself, while changes to the sequence of rows go
 * through the layout editing rules, which get the table and the row concerned. After an insertion
 * or a deletion the handler moves the grid to a fitting row. The handlers refer to locals of
 * vykazy, which live until the form has finished running.
 */
#include "statements/forms/layout_editor.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "statements/rules/layout_editing.h"

namespace obrix::statements {

using namespace ui;

namespace {

/// Asks for the new number of a row.
std::optional<int> vykazc(Books& books, int ncislo)
{
    // The spinner changes the parameter, which is a copy. Cancelling gives an empty optional,
    // which the caller can tell from 0, a number the spinner allows.
    Form form(books, "Nastavení čísla řádku");
    form.row("Na aktuální řádek nastavit číslo:", spinner(ncislo, 0, 9999));
    form.row(label("Následující řádky a odkazy budou přečíslovány !", TextStyle::Alert));
    form.row(ano_ne());
    return form.run() ? std::optional(ncislo) : std::nullopt;
}

Grid<Vykazy> gridOf(const Table<Vykazy>& layout)
{
    using V = Vykazy;
    // The rows are sorted by Radek, and that column is read-only, so a number changes through the
    // renumbering button and not by typing in the grid.
    const Grid grid(layout.all().orderBy(V::Radek));
    grid.column("Řád.", V::Radek).readOnly();
    grid.column("Ozn", V::Ozn);
    grid.column("Název řádku", V::Nazev).chars(52);
    grid.column("Alt.ř.", V::R0).blankZero();
    // Raised in the first column of each pair and reused in the second, so the third pair is
    // headed S3 and z3.
    int level = 0;
    for (const auto& [target, sign] : {std::pair(V::S1, V::Z1),
                                       {V::S2, V::Z2},
                                       {V::S3, V::Z3},
                                       {V::S4, V::Z4},
                                       {V::S5, V::Z5},
                                       {V::S6, V::Z6},
                                       {V::S7, V::Z7}}) {
        grid.column(QString("S%1").arg(++level), target).blankZero();
        grid.column(QString("z%1").arg(level), sign).upper();
    }
    grid.column("Podr.", V::Tz);
    return grid.editable().lines(20);
}

} // namespace

void vykazy(Books& books, Table<Vykazy>& layout, const QString& title)
{
    const Grid grid = gridOf(layout);
    // Without a current row this is the radek of a default Vykazy. Inserting is therefore still
    // attempted in an empty layout, whereas deleting refuses.
    const auto current = [&] { return grid.current().value_or(Vykazy{}).radek; };
    const auto insertBefore = [&] {
        if (jistota(books, "Vložit před aktuální řádek nový ?"))
            grid.goTo(insertRowBefore(layout, current()).recno);
    };
    const auto insertAfter = [&] {
        if (jistota(books, "Vložit za aktuální řádek nový ?"))
            grid.goTo(insertRowAfter(layout, current()).recno);
    };
    const auto remove = [&] {
        const auto row = grid.current();
        if (!row)
            throw Refusal("Není co mazat !");
        if (!jistota(books, "Vymazat aktuální řádek z výkazu ?"))
            return;
        const auto next = removeRow(layout, *row);
        // The grid must drop the removed row before it can be positioned. If no row followed the
        // removed one, or the next cannot be found, the grid goes to its last row.
        grid.reload();
        if (!next || !grid.goTo(next->recno))
            grid.last();
    };
    const auto renumber = [&] {
        // The test is for an answer, not for its value, so 0 renumbers as well and only a
        // cancelled form leaves the layout alone.
        if (const auto number = vykazc(books, current()))
            renumberRow(layout, current(), *number);
    };
    const auto print = [&] { tiskw(books, "r0vykazw", Dataset::of(grid.rows()), {{"napis", title}}); };

    Form form(books, title);
    form.row(grid);
    form.buttons(button("vlož před", insertBefore).tip("Vložit řádek před aktuální").returnsFocus(),
                 button("vymaž", remove).tip("Vymazat aktuální řádek").returnsFocus(),
                 button("vlož za", insertAfter).tip("Vložit řádek za aktuální").returnsFocus(),
                 button("nastav číslo", renumber).tip("Nastavit číslování").returnsFocus(),
                 button("opis", print).tip("Opsat nastavení výkazu").returnsFocus(),
                 closeButton().tip("Ukončit zadávání"));
    form.run();
}

} // namespace obrix::statements

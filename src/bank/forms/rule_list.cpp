/*
 * Shows the pre-assignment rules in a grid and lets the user add, correct, delete and print them.
 * The buttons share one grid, so its current row decides what is corrected or deleted, and its
 * rows are what is printed.
 */
#include "bank/forms/rule_list.h"

#include "bank/forms/rule_form.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"

namespace obrix::bank {

using namespace ui;

void predkb1(Books& books)
{
    const Grid grid(books.predkb, {{"Popis", Predkb::Nazevpk},
                                   {"Bank.účet", Predkb::Ucetpk},
                                   {"V.s.", Predkb::Vspk},
                                   {"K.s.", Predkb::Kspk},
                                   {"S.s.", Predkb::Sppk},
                                   {"Částka", Predkb::Caspl}});
    grid.column("A.úč.", Predkb::Aucetpk, books.station.cfpic).zeroFilled();
    grid.columns({{"Stř.", Predkb::Strpk}, {"Zakázka", Predkb::Zakpk}});

    const auto edit = [&] {
        // Without a current row no form opens. The stored rule that the form gives back is dropped
        // here.
        if (const auto rule = grid.current())
            predkbn(books, *rule);
    };
    const auto remove = [&] {
        // The row is tested first, so the question is not asked when there is nothing to delete.
        if (grid.current() && jistota(books, "Vymazat předkontaci pro účet ?"))
            grid.remove();
    };
    const auto print = [&] {
        if (auto rules = grid.rows(); !rules.empty())
            tiskw(books, "r0predkb", Dataset::of(std::move(rules)));
    };

    Form form(books, "Nastavení předkontací pohybů na bankovních účtech");
    form.row(grid.lines(14));
    form.buttons(button("nový", [&] { grid.append(); }).returnsFocus(), button("oprav", edit).returnsFocus(),
                 button("vymaž", remove).returnsFocus(), button("opis", print).returnsFocus(), closeButton());
    form.run();
}

} // namespace obrix::bank

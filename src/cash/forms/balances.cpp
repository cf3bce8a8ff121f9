/*
 * Lists the desks with their balances, prints that list, and opens a dialog for counting the till
 * of the current desk. The count lives in local variables of that dialog, so each opening starts
 * afresh and closing it drops the count.
 */
#include "cash/forms/balances.h"

#include "cash/rules/desk_balances.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"

namespace obrix::cash {

using namespace ui;

namespace {

/// Counts the notes and coins in a till. Nothing of it is stored.
void vycet(Books& books, Pokl desk)
{
    auto count = denominations();
    QDate xdat = books.station.datum;
    const Grid grid(count);
    grid.lines(static_cast<int>(count.size())).column("Hodnota", &Denomination::hodnota, "9999.99");
    grid.column("Počet", &Denomination::pocet, "99999").editable().focus();

    // Reads the count and the date when the button is pressed, so the print shows what has been
    // entered by then.
    const auto print = [&] {
        tiskw(books, "r0vycet",
              Dataset::of(count, {{"hodnota", &Denomination::hodnota}, {"pocet", &Denomination::pocet}}),
              {{"xdat", xdat}, {"celkem", countedTotal(count)}}, {{"pokl", Dataset::of(std::vector{desk})}});
    };

    Form form(books, "POKLADNA - Výčetka");
    form.bind(desk);
    form.row("Pokladna:", shown(desk.drupo), shown(desk.nazpo));
    form.row("Zůstatek:", shown(desk.zustpo));
    form.row("Dne:", date(xdat));
    form.row(grid);
    // Given as a function rather than a value, so that the total can follow the counts as they are
    // edited.
    form.row("Celkem:", shown([&] { return countedTotal(count); }).like(Pokl::Zustpo));
    form.buttons(button("opis", print).icon("printer").returnsFocus(), closeButton());
    form.run();
}

} // namespace

void showBalances(Books& books)
{
    const Grid grid(namedDesks(books), {{"POKL", Pokl::Drupo}, {"Označení pokladny", Pokl::Nazpo}});
    grid.column("SU+AU", Pokl::Uctpo, books.station.cfpic).zeroFilled();
    grid.columns({{"Zůstatek v Kč", Pokl::Zustpo}, {"Zůstatek", Pokl::Zustmpo}, {"Měna", Pokl::Menapo}});
    const auto print = [&] { tiskw(books, "r0zustpo", Dataset::of(grid.rows())); };
    const auto countTill = [&] {
        // Without a current row, as in an empty list, the button does nothing. The dialog gets its
        // own copy of the desk.
        if (const auto desk = grid.current())
            vycet(books, *desk);
    };

    Form form(books, "POKLADNY - Zůstatky");
    form.row(grid);
    form.buttons(button("opis", print).icon("printer").returnsFocus(),
                 button("výčetka", countTill).icon("cash-coin").returnsFocus(), closeButton());
    form.run();
}

} // namespace obrix::cash

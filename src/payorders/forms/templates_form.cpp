/*
 * Shows the payment templates in a grid that edits them in place, and hands back a copy of the row
 * the user accepts. Leaving the form any other way gives nullopt.
 */
#include "payorders/forms/templates_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/rules/bank_account.h"

namespace obrix::payorders {

using namespace ui;

std::optional<Uhradyk> uhradyk(Books& books)
{
    Form form(books, "Přehled vzorových plateb");
    const Grid grid(books.uhradyk);
    grid.editable().appendable().lines(12);
    grid.column("Popis", Uhradyk::Ad1fa);
    grid.column("Částka", Uhradyk::Zbyfa).range(0, largestPayment);
    // An account that kucet() rejects is refused on leaving the cell, with an empty message in the
    // silent style.
    grid.column("Účet příjemce", Uhradyk::Uctfa).onLeave([](Uhradyk& row) {
        if (!masterdata::kucet(row.uctfa))
            throw Refusal({}, Refusal::Style::Silent);
    });
    grid.column("Var.s.", Uhradyk::Cisfa).range(0, largestSymbol);
    grid.column("K.s.", Uhradyk::Konfa, "9999").range(0, largestConstant);
    grid.column("Specif.s.", Uhradyk::Spefa, "9999999999").range(0, largestSymbol);
    // Declared ahead of the buttons because the accept handler fills it by reference while the
    // form runs.
    std::optional<Uhradyk> chosen;
    form.row(grid);
    form.buttons(iconButton("plus-lg", "Přidat vzor na konec", [&] { grid.append(); }).key(Qt::Key_Insert),
                 iconButton("dash-lg", "Vymazat vzor",
                            [&] {
                                // With no rows there is nothing to remove, so the button adds an
                                // empty one instead.
                                if (grid.count() == 0)
                                    grid.append();
                                else
                                    grid.remove();
                            })
                     .key(Qt::CTRL | Qt::Key_Delete),
                 gap(),
                 iconButton("check-lg", "Přidá tuto platbu.",
                            [&] {
                                // The row is copied before the form is confirmed, while the grid
                                // still stands on it.
                                chosen = grid.current();
                                form.confirm();
                            })
                     .key(Qt::CTRL | Qt::Key_Return),
                 cancelButton("").tip("Zpět na předchozí obrazovku"));
    return form.run() ? chosen : std::nullopt;
}

} // namespace obrix::payorders

/*
 * Supplies ready bands of buttons and boxes as parts that a form places among its own rows. Each
 * part is a block whose lambda adds the controls when it is given the form, and the actions come
 * from the hooks of the caller.
 */
#include "shell/forms/button_bands.h"

namespace obrix::shell {

ui::Part add_dele(ui::Hook add, ui::Hook remove)
{
    return ui::block([add = std::move(add), remove = std::move(remove)](ui::Form& form) {
        form.buttons(ui::iconButton("plus-circle", "Přidá položku do seznamu.", add).returnsFocus(),
                     ui::iconButton("dash-circle", "Vyřadí položku ze seznamu.", remove).returnsFocus());
    });
}

ui::Part Ciselnik::place()
{
    // The lambda keeps a pointer to this object and the boxes work on its number and name, so it
    // has to outlive the form. The hooks are read on placing and must be set before that.
    return ui::block([this](ui::Form& form) {
        const ui::Box numberBox = ui::number(number, 5)
                                      .tip("Číslo položky pro hledání nebo zavedení nové položky.")
                                      .named("Číslo položky")
                                      .onLeave(numberTyped);
        const ui::Box nameBox = ui::text(name, 30).tip("Název položky").named("Název položky").onLeave(nameTyped);
        form.row(
            ui::iconButton("sort-alpha-down", "Setřídit podle abecedy.", sortByName).tabStop(false).returnsFocus(),
            ui::iconButton("sort-numeric-down", "Setřídit podle čísel.", sortByNumber).tabStop(false).returnsFocus(),
            ui::picture("balloon.svg", 1).tip("Nová položka - zadejte nové číslo do pole vpravo od této pomůcky."),
            numberBox, nameBox, ui::iconButton("x-circle", "Zrušit položku.", cancel).tabStop(false).returnsFocus(),
            ui::iconButton("printer", "Tisk", print).returnsFocus());
    });
}

} // namespace obrix::shell

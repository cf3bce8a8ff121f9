/*
 * Lays out a column of picture buttons that pass moves and commands on to functions of the caller.
 * The moves and the deletion are wrapped here, whereas insert, print and help go through as given
 * and may be empty.
 */
#include "framework/ui/record_buttons.h"

namespace obrix::ui {

namespace {

Button pictureButton(const char* icon, const char* tip, const std::function<void()>& action)
{
    // An empty function is not attached, since calling it would throw std::bad_function_call.
    return (action ? button({}, action) : button({})).icon(icon).tip(tip).returnsFocus();
}

} // namespace

Part zq_navigv(std::function<void(Move)> move, std::function<void()> remove, NavigationActions actions)
{
    return block([=](Form& form) {
        // `remove` runs only after a yes. It must be a real function, because this wrapper hides
        // an empty one from pictureButton.
        const auto askAndRemove = [&form, remove] {
            if (form.zq().jistota("Vymazat aktuální položku ?"))
                remove();
        };
        form.buttonColumn(pictureButton("chevron-bar-up", "Skok na první řádek", [=] { move(Move::First); }),
                          pictureButton("chevron-up", "Skok o řádek nahoru", [=] { move(Move::Previous); }),
                          pictureButton("chevron-down", "Skok o řádek dolů", [=] { move(Move::Next); }),
                          pictureButton("chevron-bar-down", "Skok na poslední řádek", [=] { move(Move::Last); }),
                          pictureButton("plus-lg", "Vložit novou položku", actions.insert),
                          pictureButton("trash", "Zrušit aktuální položku", askAndRemove),
                          pictureButton("printer", "Tisk sestavy", actions.print),
                          pictureButton("question-lg", "Zobrazit pomůcku", actions.help));
    });
}

} // namespace obrix::ui

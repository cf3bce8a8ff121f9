/*
 * Builds the buttons for moving through and changing a list of document lines; each is given its
 * action by the caller, knows nothing of the list itself, and hands the focus back after use.
 */
#include "cash/forms/line_list.h"

namespace obrix::cash {

using namespace ui;

Button insertLineButton(Hook insert)
{
    return iconButton("plus-lg", "Vložit řádek před aktuální", std::move(insert)).returnsFocus();
}

Button deleteLineButton(Hook remove)
{
    return iconButton("dash-lg", "Vymazat aktuální řádek", std::move(remove)).returnsFocus();
}

Button nextLineButton(Hook next)
{
    return iconButton("arrow-down", "Další řádek (PgDn)", std::move(next)).key(Qt::Key_PageDown).returnsFocus();
}

Button previousLineButton(Hook previous)
{
    return iconButton("arrow-up", "Předchozí řádek (PgUp)", std::move(previous)).key(Qt::Key_PageUp).returnsFocus();
}

} // namespace obrix::cash

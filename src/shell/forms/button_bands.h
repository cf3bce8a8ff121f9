#pragma once

#include "framework/ui/forms.h"

namespace obrix::shell {

/// `add_dele`: the pair of picture buttons that add an item to a list and take one out of it. The placing form gives
/// both their actions.
ui::Part add_dele(ui::Hook add, ui::Hook remove);

/// `ciselnik`: the band of a form that keeps a code list: sorting by name or by number, the number and the name of an
/// item to find or to bring in, cancelling an item, and the print. It does nothing of its own; the form binds the boxes
/// and gives each button its action. The buttons stand outside the order of the Tab key and have keys of their own.
struct Ciselnik {
    /// The number of the item to find or to bring in, and its name.
    int number = 0;
    QString name;

    ui::Hook sortByName, sortByNumber, cancel, print;
    /// The number or the name has been typed.
    ui::Hook numberTyped, nameTyped;

    ui::Part place();
};

} // namespace obrix::shell

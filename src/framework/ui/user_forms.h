#pragma once

#include "framework/ui/context.h"

namespace obrix::ui {

/// The command "Práva přístupu": an administrator maintains the users, anybody else sees his own rights.
void pravap(Books& books);

/// The logged user changes his password, over the main form.
void zmenheslo(Books& books);
/// The same as a command of its own.
void zhesla(Books& books);

} // namespace obrix::ui

#pragma once

#include "framework/ui/context.h"

// The small forms of the shell.
namespace obrix::shell {

/// The path dialog of the switch /I: edits the station's folders. True when they are to be saved.
bool fmcesty(Zq& zq);

/// The exit dialog. True when the program is to end.
bool fkkk(Zq& zq);

/// The command "Umístění souborů": where the station finds the company's tables.
void qinstalw(Books& books);

/// The environment information: the station's folders, disk space and identity.
void fm_prostrw(Books& books);

} // namespace obrix::shell

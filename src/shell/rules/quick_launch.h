#pragma once

#include "shell/rules/menu.h"

namespace obrix::shell {

/// The main form's buttons for one book. Each is a bar or a popup, with its tool tip as the status text.
struct QuickBlock {
    QString heading;
    QString icon;
    Menu buttons;
};

/// The reports of costs and revenues that are offered depend on whether centres and jobs are in use.
std::vector<QuickBlock> quickLaunch(bool centres, bool jobs);

} // namespace obrix::shell
